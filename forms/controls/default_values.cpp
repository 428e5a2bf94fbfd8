#include "forms/controls/default_values.h"

#include "forms/controls/control_values.h"
#include "forms/expressions/expressions.h"
#include "forms/formsets/setup_tables.h"
#include "forms/ifr/ifr_fields.h"
#include "platform/bytes.h"
#include "platform/text.h"

namespace {

// Loading this store also makes the computed value the standard default.
constexpr uint16_t DEFAULT_ID_KEPT_AS_STANDARD = 1;

bool IsSameStore(uint16_t first, uint16_t second) {
    return static_cast<uint8_t>(first) == static_cast<uint8_t>(second);
}

// Empty when the question has no constant default in that store.
ByteSpan FindDefaultValue(const SETUP_CONTROL_RECORD& control, uint16_t defaultId) {
    if (!KeepsExtraDefaults(control)) {
        if (IsSameStore(defaultId, DEFAULT_ID_STANDARD)) {
            return control.StdDefault();
        }
        return IsSameStore(defaultId, DEFAULT_ID_MANUFACTURING) ? control.MfgDefault() : ByteSpan{};
    }
    ByteSpan found;
    for (ByteReader pairs(control.ExtraDefaults()); !pairs.AtEnd();) {
        const uint16_t id = pairs.U16();
        const ByteSpan value = pairs.Bytes(control.Width);
        found = IsSameStore(id, defaultId) ? value : found;
    }
    return found;
}

// The value of the question's first DEFAULT, in the question's width; empty when it has none.
PoolBytes EvaluateDefaultExpression(const SETUP_CONTROL_RECORD& control) {
    EXPRESSION_VALUE result;
    PoolBytes value;
    const Opcode expression = NextOpcode(FindInScope(control.Opcode, EFI_IFR_DEFAULT_OP));
    if (EFI_ERROR(EvaluateExpression(control, expression, result)) || !(result.IsNumber() || result.Text) ||
        !value.Resize(GetValueWidth(control.Opcode))) {
        return {};
    }
    CopyBytes(value, result.Text ? BytesOfElements(TextView(result.Text)) : AsBytes(result.Number));
    return value;
}

} // namespace

bool KeepsExtraDefaults(const SETUP_CONTROL_RECORD& control) {
    return control.Width == 1 || control.Width == 2 || control.Width == 4 || control.Width == 8;
}

EFI_STATUS LoadDefaultStoreValues(const SETUP_CONTROL_RECORD& control, uint16_t defaultId) {
    const SETUP_PAGE_RECORD* page = FindPageInUse(control.PageId);
    if (page == nullptr) {
        return EFI_UNSUPPORTED;
    }
    EFI_STATUS status = EFI_SUCCESS;
    for (const SETUP_CONTROL_RECORD* question : page->Controls) {
        const bool isComputed = question->Flags & CONTROL_FLAG_DEFAULT_EXPRESSION;
        const PoolBytes computed = isComputed ? EvaluateDefaultExpression(*question) : PoolBytes{};
        const ByteSpan value = isComputed ? ByteSpan(computed) : FindDefaultValue(*question, defaultId);
        if (value.empty() || !HasValueStorage(*question)) {
            continue;
        }
        const uint16_t offset = GetVarStoreOffset(*question);
        status = SetCachedValue(question->VariableIndex, offset, value.size(), value.data());
        if (isComputed && defaultId == DEFAULT_ID_KEPT_AS_STANDARD) {
            WriteValueInCache(gStdDefaultsCache, question->VariableIndex, offset, value.size(), value.data());
        }
    }
    return status;
}

EFI_STATUS CollectControlDefaults(ValueCache& cache, uint32_t flags) {
    if (const EFI_STATUS status = BuildValueCacheFromStorage(cache); EFI_ERROR(status)) {
        return status;
    }
    ForEachControlInUse([&](const SETUP_CONTROL_RECORD& control) {
        const ByteSpan value = (flags & EFI_IFR_OPTION_DEFAULT_MFG) ? control.MfgDefault() : control.StdDefault();
        const size_t size = std::min<size_t>(GetValueWidth(control.Opcode), value.size());
        if (size != 0 && HasValueStorage(control) &&
            !IsDirectVariable(control.VariableIndex, *gVariableTable[control.VariableIndex])) {
            WriteValueInCache(cache, control.VariableIndex, GetVarStoreOffset(control), size, value.data());
        }
    });
    return EFI_SUCCESS;
}
