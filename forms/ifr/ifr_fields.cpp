#include "forms/ifr/ifr_fields.h"

#include "core/setup_data/setup_data.h"

namespace {

constexpr EFI_GUID CHECKBOX_MARKER_GUID = "7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"_guid;

enum class NumericLimit { Minimum, Maximum, Step };

uint16_t GetNumericWidth(Opcode opcode) {
    return GetIfrTypeWidth(static_cast<EFI_IFR_TYPE>(ReadOpcode<EFI_IFR_NUMERIC>(opcode).Flags & EFI_IFR_NUMERIC_SIZE));
}

uint64_t GetNumericLimit(Opcode numeric, NumericLimit limit) {
    const size_t width = GetNumericWidth(numeric);
    const auto field = ReadOpcodeField<uint64_t>(numeric, sizeof(EFI_IFR_NUMERIC) + static_cast<size_t>(limit) * width);
    return field & (UINT64_MAX >> (64 - 8 * width));
}

bool HasPrompt(Opcode opcode) {
    return IsQuestion(opcode) || IsOpcode(opcode, EFI_IFR_RESET_BUTTON_OP);
}

IFR_VALUE MakeConstant(EFI_IFR_TYPE type, std::span<const uint8_t> bytes) {
    const auto width = type == EFI_IFR_TYPE_BUFFER ? static_cast<uint16_t>(bytes.size()) : GetIfrTypeWidth(type);
    return {type, width, bytes.first(std::min<size_t>(width, bytes.size()))};
}

// DEFAULT { VALUE { UINTn } } is how forms compilers write a constant as an expression.
IFR_VALUE GetConstantInScope(Opcode defaultOpcode) {
    const Opcode value = OpensScope(defaultOpcode) ? NextOpcode(defaultOpcode) : nullptr;
    const Opcode constant = IsOpcode(value, EFI_IFR_VALUE_OP) && OpensScope(value) ? NextOpcode(value) : nullptr;
    const auto type = GetConstantType(constant);
    if (!type || !IsOpcode(NextOpcode(constant), EFI_IFR_END_OP)) {
        return {.Type = EFI_IFR_TYPE_OTHER};
    }
    return MakeConstant(*type, OpcodeTail<EFI_IFR_OP_HEADER>(constant));
}

} // namespace

EFI_STRING_ID GetPromptToken(Opcode opcode) {
    return HasPrompt(opcode) ? ReadOpcode<EFI_IFR_STATEMENT_HEADER>(opcode).Prompt : 0;
}

EFI_STRING_ID GetHelpToken(Opcode opcode) {
    const bool hasHelp = HasPrompt(opcode) || IsOpcode(opcode, EFI_IFR_TEXT_OP);
    return hasHelp ? ReadOpcode<EFI_IFR_STATEMENT_HEADER>(opcode).Help : 0;
}

EFI_STRING_ID GetTitleToken(Opcode opcode) {
    if (IsOpcode(opcode, EFI_IFR_FORM_OP)) {
        return ReadOpcode<EFI_IFR_FORM>(opcode).FormTitle;
    }
    if (IsOpcode(opcode, EFI_IFR_SUBTITLE_OP)) {
        return ReadOpcode<EFI_IFR_STATEMENT_HEADER>(opcode).Prompt;
    }
    return IsOpcode(opcode, EFI_IFR_FORM_SET_OP) ? ReadOpcode<EFI_IFR_FORM_SET>(opcode).FormSetTitle : 0;
}

uint64_t GetMinimumValue(Opcode opcode) {
    if (IsOpcode(opcode, EFI_IFR_NUMERIC_OP)) {
        return GetNumericLimit(opcode, NumericLimit::Minimum);
    }
    if (IsOpcode(opcode, EFI_IFR_PASSWORD_OP)) {
        return ReadOpcode<EFI_IFR_PASSWORD>(opcode).MinSize;
    }
    return IsOpcode(opcode, EFI_IFR_STRING_OP) ? ReadOpcode<EFI_IFR_STRING>(opcode).MinSize : 0;
}

uint64_t GetMaximumValue(Opcode opcode) {
    if (IsOpcode(opcode, EFI_IFR_NUMERIC_OP)) {
        return GetNumericLimit(opcode, NumericLimit::Maximum);
    }
    if (IsOpcode(opcode, EFI_IFR_PASSWORD_OP)) {
        return ReadOpcode<EFI_IFR_PASSWORD>(opcode).MaxSize;
    }
    return IsOpcode(opcode, EFI_IFR_STRING_OP) ? ReadOpcode<EFI_IFR_STRING>(opcode).MaxSize : 0;
}

uint64_t GetStepValue(Opcode opcode) {
    return IsOpcode(opcode, EFI_IFR_NUMERIC_OP) ? GetNumericLimit(opcode, NumericLimit::Step) : 0;
}

uint16_t GetValueWidth(Opcode opcode) {
    if (opcode == nullptr) {
        return 0;
    }
    switch (opcode->OpCode) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP:
        return GetNumericWidth(opcode);
    case EFI_IFR_CHECKBOX_OP:
        return GetIfrTypeWidth(EFI_IFR_TYPE_BOOLEAN);
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP:
        return static_cast<uint16_t>(std::min<uint64_t>(GetMaximumValue(opcode), UINT16_MAX / 2) * sizeof(char16_t));
    case EFI_IFR_DATE_OP:
        return sizeof(EFI_HII_DATE);
    case EFI_IFR_TIME_OP:
        return sizeof(EFI_HII_TIME);
    default:
        return 0;
    }
}

uint16_t GetVarStoreOffset(const SETUP_CONTROL_RECORD& control) {
    if (!IsQuestion(control.Opcode)) {
        return 0;
    }
    const SETUP_VARIABLE_RECORD* variable = FindVariableRecord(control.VariableIndex);
    const uint32_t flags = variable != nullptr ? variable->Flags : 0;
    if (flags & VARIABLE_FLAG_SCRATCH) {
        return control.ScratchOffset;
    }
    return (flags & VARIABLE_FLAG_NAME_VALUE) ? 0 : ReadOpcode<EFI_IFR_QUESTION_HEADER>(control.Opcode).VarStoreInfo;
}

uint8_t GetDateTimeStorage(Opcode opcode) {
    if (!IsAnyOpcode(opcode, EFI_IFR_DATE_OP, EFI_IFR_TIME_OP)) {
        return EFI_IFR_STORAGE_NORMAL;
    }
    return ReadOpcode<EFI_IFR_DATE>(opcode).Flags & EFI_IFR_DATE_TIME_STORAGE;
}

uint16_t FindSuppressCompareValue(Opcode scopeStart, Opcode opcode) {
    if (!IsOpcode(scopeStart, EFI_IFR_SUPPRESS_IF_OP)) {
        return NO_COMPARE_VALUE;
    }
    Opcode innermost = nullptr;
    for (Opcode scope : EnclosingScopes(scopeStart, opcode)) {
        if (innermost == nullptr && scope != scopeStart) {
            break;
        }
        if (scope->OpCode == EFI_IFR_SUPPRESS_IF_OP) {
            innermost = scope;
        }
    }
    const Opcode comparison = FindInScope(innermost, EFI_IFR_EQ_ID_VAL_OP);
    return comparison != nullptr ? ReadOpcode<EFI_IFR_EQ_ID_VAL>(comparison).Value : NO_COMPARE_VALUE;
}

CONTROL_TYPE GetCheckboxControlType(Opcode checkbox) {
    for (Opcode inner : ScopeOf(checkbox)) {
        if (inner->OpCode == EFI_IFR_GUID_OP && ReadOpcodeGuid(inner) == CHECKBOX_MARKER_GUID) {
            return CONTROL_TYPE_CHECKBOX_GUID;
        }
    }
    return CONTROL_TYPE_CHECKBOX;
}

uint16_t GetIfrTypeWidth(EFI_IFR_TYPE type) {
    switch (type) {
    case EFI_IFR_TYPE_NUM_SIZE_8:
    case EFI_IFR_TYPE_BOOLEAN:
        return sizeof(uint8_t);
    case EFI_IFR_TYPE_NUM_SIZE_16:
    case EFI_IFR_TYPE_STRING:
        return sizeof(uint16_t);
    case EFI_IFR_TYPE_NUM_SIZE_32:
        return sizeof(uint32_t);
    case EFI_IFR_TYPE_NUM_SIZE_64:
        return sizeof(uint64_t);
    case EFI_IFR_TYPE_TIME:
        return sizeof(EFI_HII_TIME);
    case EFI_IFR_TYPE_DATE:
        return sizeof(EFI_HII_DATE);
    case EFI_IFR_TYPE_REF:
        return sizeof(EFI_HII_REF);
    default:
        return 0;
    }
}

std::optional<EFI_IFR_TYPE> GetConstantType(Opcode opcode) {
    if (!IsAnyOpcode(opcode, EFI_IFR_UINT8_OP, EFI_IFR_UINT16_OP, EFI_IFR_UINT32_OP, EFI_IFR_UINT64_OP)) {
        return std::nullopt;
    }
    return static_cast<EFI_IFR_TYPE>(opcode->OpCode - EFI_IFR_UINT8_OP);
}

IFR_VALUE ConvertIfrValue(Opcode defaultOrOption) {
    if (defaultOrOption->OpCode == EFI_IFR_ONE_OF_OPTION_OP) {
        const EFI_IFR_TYPE type = ReadOpcode<EFI_IFR_ONE_OF_OPTION>(defaultOrOption).Type;
        const auto bytes = OpcodeBytes(defaultOrOption);
        return MakeConstant(type, bytes.subspan(std::min(offsetof(EFI_IFR_ONE_OF_OPTION, Value), bytes.size())));
    }
    const EFI_IFR_TYPE type = ReadOpcode<EFI_IFR_DEFAULT>(defaultOrOption).Type;
    if (type == EFI_IFR_TYPE_OTHER) {
        return GetConstantInScope(defaultOrOption);
    }
    if (type > EFI_IFR_TYPE_BUFFER && OpensScope(defaultOrOption)) {
        return {.Type = EFI_IFR_TYPE_OTHER};
    }
    return MakeConstant(type, OpcodeTail<EFI_IFR_DEFAULT>(defaultOrOption));
}
