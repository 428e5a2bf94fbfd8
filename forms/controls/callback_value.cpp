#include "forms/controls/callback_value.h"

#include "core/security/passwords.h"
#include "core/strings/hii_strings.h"
#include "core/variables/value_cache.h"
#include "forms/controls/control_values.h"
#include "forms/formsets/form_strings.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/ifr/options.h"
#include "platform/text.h"

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
    WipeMemory(m_bytes.data(), m_bytes.size());
    m_bytes = std::move(other.m_bytes);
    return *this;
}

SecretBytes SecretBytes::Make(size_t size, ByteSpan source) {
    SecretBytes secret;
    if (secret.m_bytes.Resize(size + sizeof(char16_t))) {
        CopyBytes(secret.Bytes(), source);
    }
    return secret;
}

SecretBytes ReadQuestionValue(const SETUP_CONTROL_RECORD& control) {
    SecretBytes value = SecretBytes::Make(GetQuestionStorageSize(control));
    if (value && HasValueStorage(control)) {
        GetCachedValue(control.VariableIndex, GetVarStoreOffset(control), value.Bytes().size(), value.Bytes().data());
    }
    return value;
}

void WriteQuestionValue(const SETUP_CONTROL_RECORD& control, ByteSpan value) {
    if (HasValueStorage(control)) {
        SetCachedValue(control.VariableIndex, GetVarStoreOffset(control), value.size(), value.data());
    }
}

CallbackValue::CallbackValue(const SETUP_CONTROL_RECORD& control) : m_control(control) {
    if (m_opcodes.Append(ScopeBytes(control.Opcode))) {
        m_control.Opcode = m_opcodes.At(0);
    }
}

CallbackValue::~CallbackValue() {
    if (m_temporaryString != 0) {
        SetStringAllLanguages(m_control.HiiHandle, m_temporaryString, u"");
    }
}

bool CallbackValue::IsText() const {
    return IsAnyOpcode(m_control.Opcode, EFI_IFR_STRING_OP, EFI_IFR_PASSWORD_OP);
}

EFI_IFR_TYPE CallbackValue::Type() const {
    switch (m_control.Opcode->OpCode) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP:
        return static_cast<EFI_IFR_TYPE>(ReadOpcode<EFI_IFR_NUMERIC>(m_control.Opcode).Flags & EFI_IFR_NUMERIC_SIZE);
    case EFI_IFR_CHECKBOX_OP:
        return EFI_IFR_TYPE_BOOLEAN;
    case EFI_IFR_DATE_OP:
        return EFI_IFR_TYPE_DATE;
    case EFI_IFR_TIME_OP:
        return EFI_IFR_TYPE_TIME;
    case EFI_IFR_ORDERED_LIST_OP:
        return EFI_IFR_TYPE_BUFFER;
    case EFI_IFR_REF_OP:
        return EFI_IFR_TYPE_REF;
    default:
        return IsText() ? EFI_IFR_TYPE_STRING : EFI_IFR_TYPE_OTHER;
    }
}

bool CallbackValue::Load(SecretBytes typedText) {
    m_isClearText = typedText && m_control.Opcode->OpCode == EFI_IFR_PASSWORD_OP;
    m_value = m_isClearText ? std::move(typedText) : ReadQuestionValue(m_control);
    const ByteSpan bytes = IsText() ? ByteSpan{} : m_value.Bytes();
    m_area = SecretBytes::Make(std::max(bytes.size(), sizeof(EFI_IFR_TYPE_VALUE)), bytes);
    if (!m_value || !m_area || m_opcodes.Bytes().empty()) {
        return false;
    }
    if (m_control.Opcode->OpCode == EFI_IFR_ACTION_OP) {
        Value()->string = ReadOpcode<EFI_IFR_ACTION>(m_control.Opcode).QuestionConfig;
    } else if (IsText()) {
        const EFI_STRING_ID id = NewHiiStringAllLanguages(m_control.HiiHandle, m_value.Text());
        if (id == INVALID_STRING_ID) {
            return false;
        }
        Value()->string = m_temporaryString = id;
    }
    return true;
}

void CallbackValue::RevertCache(ByteSpan oldValue) {
    WriteQuestionValue(m_control, oldValue);
    m_cacheIsBehind = true;
}

// Empty when the driver left the value as it was.
SecretBytes CallbackValue::ReadDriverValue() {
    const ByteSpan shown = m_value.Bytes();
    if (!IsText()) {
        const ByteSpan left = m_area.Bytes().first(shown.size());
        return std::equal(left.begin(), left.end(), shown.begin()) ? SecretBytes{}
                                                                   : SecretBytes::Make(left.size(), left);
    }
    const PoolString text = GetHiiStringWithFallback(m_control.HiiHandle, Value()->string);
    const bool changed = text && TextView(text) != m_value.Text();
    SecretBytes left = changed ? SecretBytes::Make(shown.size(), BytesOfElements(TextView(text))) : SecretBytes{};
    WipeMemory(text.get(), TextView(text).size() * sizeof(char16_t));
    return left;
}

void CallbackValue::Store() {
    if (SecretBytes changed = ReadDriverValue()) {
        m_value = std::move(changed);
        m_isClearText = m_control.Opcode->OpCode == EFI_IFR_PASSWORD_OP;
        m_cacheIsBehind = true;
    }
    if (!std::exchange(m_cacheIsBehind, false)) {
        return;
    }
    const ByteSpan value = m_value.Bytes();
    if (!m_isClearText || !IsEncodedPasswordControl(m_control)) {
        WriteQuestionValue(m_control, value);
    } else if (const PoolString encoded = EncodePasswordCopy(m_value.Text(), value.size())) {
        WriteQuestionValue(m_control, {reinterpret_cast<const uint8_t*>(encoded.get()), value.size()});
    }
}
