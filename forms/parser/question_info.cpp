#include "forms/parser/question_info.h"

#include "core/strings/hii_strings.h"
#include "forms/controls/default_values.h"
#include "forms/ifr/options.h"
#include "platform/bytes.h"
#include "platform/text.h"

namespace {

constexpr uint32_t REFRESH_TICKS_PER_SECOND = 5;
// An ACTION under a SUPPRESS_IF that compares with this value is a live read-out, refreshed at every tick.
constexpr uint16_t LIVE_ACTION_COMPARE_VALUE = 11;

constexpr uint8_t CHECKED[] = {1};

void SetRefreshTicks(QUESTION_INFO& info, uint32_t ticks) {
    info.Flags &= ~CONTROL_REFRESH_TICKS;
    info.Flags |= std::min<uint32_t>(ticks, UINT8_MAX) << CONTROL_REFRESH_TICKS_SHIFT;
}

uint16_t GetDeclaredStorageSize(Opcode question) {
    if (question->OpCode != EFI_IFR_ORDERED_LIST_OP) {
        return GetValueWidth(question);
    }
    const uint32_t entryWidth = GetOptionValueWidth(FindInScope(question, EFI_IFR_ONE_OF_OPTION_OP));
    return static_cast<uint16_t>(ReadOpcode<EFI_IFR_ORDERED_LIST>(question).MaxContainers * entryWidth);
}

// A default always covers the whole question, however wide its opcode says it is.
void NoteDefault(QUESTION_INFO& info, const IFR_VALUE& value, bool isStandard, bool isManufacturing) {
    if (isStandard) {
        info.StdDefault = value;
    }
    if (isManufacturing) {
        info.MfgDefault = value;
    }
    if (isStandard || isManufacturing) {
        info.DefaultWidth = info.StorageSize;
    }
}

void ReadQuestionHead(QUESTION_INFO& info, Opcode question, Opcode condition) {
    const uint8_t flags = ReadOpcode<EFI_IFR_QUESTION_HEADER>(question).QuestionFlags;
    info.Flags |= (flags & EFI_IFR_FLAG_READ_ONLY) ? CONTROL_FLAG_READ_ONLY : 0;
    info.Flags |= (flags & EFI_IFR_FLAG_CALLBACK) ? CONTROL_FLAG_CALLBACK : 0;
    info.Flags |= (flags & EFI_IFR_FLAG_RESET_REQUIRED) ? CONTROL_FLAG_RESET_REQUIRED : 0;
    info.StorageSize = GetDeclaredStorageSize(question);

    if (question->OpCode == EFI_IFR_CHECKBOX_OP) {
        const uint8_t defaults = ReadOpcode<EFI_IFR_CHECKBOX>(question).Flags;
        NoteDefault(info, {EFI_IFR_TYPE_BOOLEAN, sizeof(CHECKED), CHECKED}, defaults & EFI_IFR_CHECKBOX_DEFAULT,
                    defaults & EFI_IFR_CHECKBOX_DEFAULT_MFG);
    } else if (GetDateTimeStorage(question) == EFI_IFR_STORAGE_TIME) {
        SetRefreshTicks(info, REFRESH_TICKS_PER_SECOND);
    } else if (question->OpCode == EFI_IFR_ACTION_OP &&
               FindSuppressCompareValue(condition, question) == LIVE_ACTION_COMPARE_VALUE) {
        SetRefreshTicks(info, 1);
    }
}

void ReadDefault(QUESTION_INFO& info, Opcode question, Opcode defaultOpcode) {
    if (info.DefaultCount < UINT8_MAX) {
        ++info.DefaultCount;
    }
    const IFR_VALUE value = ConvertIfrValue(defaultOpcode);
    if (value.Type == EFI_IFR_TYPE_OTHER) {
        info.Flags |= CONTROL_FLAG_DEFAULT_EXPRESSION;
        return;
    }
    if (question->OpCode == EFI_IFR_REF_OP && value.Type == EFI_IFR_TYPE_REF) {
        info.StorageSize = value.Width;
    }
    const uint16_t id = ReadOpcode<EFI_IFR_DEFAULT>(defaultOpcode).DefaultId;
    NoteDefault(info, value, id == DEFAULT_ID_STANDARD, id == DEFAULT_ID_MANUFACTURING);
    info.DefaultWidth = info.StorageSize;
}

void ReadScopeOpcode(QUESTION_INFO& info, Opcode statement, Opcode inner) {
    switch (inner->OpCode) {
    case EFI_IFR_LOCKED_OP:
        info.Flags |= CONTROL_FLAG_READ_ONLY;
        break;
    case EFI_IFR_ONE_OF_OPTION_OP:
        // One option cannot stand for a whole ordered list.
        if (statement->OpCode != EFI_IFR_ORDERED_LIST_OP) {
            const uint8_t flags = ReadOpcode<EFI_IFR_ONE_OF_OPTION>(inner).Flags;
            NoteDefault(info, ConvertIfrValue(inner), flags & EFI_IFR_OPTION_DEFAULT,
                        flags & EFI_IFR_OPTION_DEFAULT_MFG);
        }
        break;
    case EFI_IFR_DEFAULT_OP:
        ReadDefault(info, statement, inner);
        break;
    case EFI_IFR_REFRESH_OP:
        SetRefreshTicks(info, ReadOpcode<EFI_IFR_REFRESH>(inner).RefreshInterval * REFRESH_TICKS_PER_SECOND);
        break;
    case EFI_IFR_REFRESH_ID_OP:
        info.Flags |= CONTROL_FLAG_REFRESH_ID;
        break;
    case EFI_IFR_VARSTORE_DEVICE_OP:
        info.DevicePath = ReadOpcode<EFI_IFR_VARSTORE_DEVICE>(inner).DevicePath;
        break;
    case EFI_IFR_INCONSISTENT_IF_OP:
        info.HasInconsistentIf = true;
        break;
    case EFI_IFR_NO_SUBMIT_IF_OP:
        info.HasNoSubmitIf = true;
        break;
    case EFI_IFR_MAP_OP:
    case EFI_IFR_READ_OP:
    case EFI_IFR_WRITE_OP:
        info.HasValueExpressions = true;
        break;
    default:
        break;
    }
}

// The default of a STRING is the id of its text.
void StoreDefault(const SETUP_CONTROL_RECORD& control, MutableByteSpan destination, const IFR_VALUE& value) {
    if (value.Type == EFI_IFR_TYPE_STRING && control.Type == CONTROL_TYPE_STRING) {
        const auto id = static_cast<EFI_STRING_ID>(LoadLittleEndian(value.Bytes));
        CopyBytes(destination, BytesOfElements(TextView(GetHiiStringWithFallback(control.HiiHandle, id))));
    } else {
        CopyBytes(destination, value.Bytes);
    }
}

} // namespace

QUESTION_INFO CollectQuestionInfo(Opcode statement, Opcode condition) {
    QUESTION_INFO info;
    if (IsQuestion(statement)) {
        ReadQuestionHead(info, statement, condition);
    }
    // What stands in the scope of a SUBTITLE are statements in their own right.
    if (statement->OpCode != EFI_IFR_SUBTITLE_OP) {
        for (Opcode inner : ScopeOf(statement)) {
            ReadScopeOpcode(info, statement, inner);
        }
    }
    return info;
}

void StoreQuestionDefaults(SETUP_CONTROL_RECORD& control, const QUESTION_INFO& info) {
    StoreDefault(control, control.MfgDefault(), info.MfgDefault);
    StoreDefault(control, control.StdDefault(), info.StdDefault);
    if (!KeepsExtraDefaults(control)) {
        return;
    }
    MutableByteSpan pairs = control.ExtraDefaults();
    for (Opcode inner : ScopeOf(control.Opcode)) {
        if (inner->OpCode == EFI_IFR_DEFAULT_OP && !pairs.empty()) {
            StoreLittleEndian(pairs.first(sizeof(uint16_t)), ReadOpcode<EFI_IFR_DEFAULT>(inner).DefaultId);
            StoreDefault(control, pairs.subspan(sizeof(uint16_t), control.Width), ConvertIfrValue(inner));
            pairs = pairs.subspan(sizeof(uint16_t) + control.Width);
        }
    }
}
