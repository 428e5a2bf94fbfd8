#include "forms/ifr/options.h"

#include "core/strings/hii_strings.h"
#include "forms/controls/conditions.h"
#include "forms/ifr/ifr_fields.h"
#include "resources/strings/forms.h"

namespace {

// Calls `visit` for each option that is not suppressed, until it answers false.
template <typename Visit>
void VisitVisibleOptions(const SETUP_CONTROL_RECORD& control, Visit visit) {
    Opcode region = nullptr; // the outermost SUPPRESS_IF around the current opcode
    Opcode regionEnd = nullptr;
    for (Opcode inner : ScopeOf(control.Opcode)) {
        if (inner == regionEnd) {
            region = nullptr;
        } else if (region == nullptr && inner->OpCode == EFI_IFR_SUPPRESS_IF_OP && OpensScope(inner)) {
            region = inner;
            regionEnd = FindScopeEnd(inner);
        } else if (inner->OpCode == EFI_IFR_ONE_OF_OPTION_OP) {
            const bool suppressed =
                region != nullptr && EvaluateConditionAt(control, region, inner) == CONDITION_SUPPRESSED;
            if (!suppressed && !visit(inner)) {
                return;
            }
        }
    }
}

EFI_IFR_TYPE GetOptionValueType(Opcode option) {
    const EFI_IFR_TYPE type = ReadOpcode<EFI_IFR_ONE_OF_OPTION>(option).Type;
    return type <= EFI_IFR_TYPE_NUM_SIZE_64 ? type : EFI_IFR_TYPE_NUM_SIZE_8;
}

bool CollectOptionOpcodes(const SETUP_CONTROL_RECORD& control, PoolArray<QUESTION_OPTION>& options) {
    bool complete = true;
    VisitVisibleOptions(control, [&](Opcode opcode) {
        const auto record = ReadOpcode<EFI_IFR_ONE_OF_OPTION>(opcode);
        QUESTION_OPTION option{record.Option, 0};
        std::memcpy(&option.Value, &record.Value, GetOptionValueWidth(opcode));
        complete = options.Append(option);
        return complete;
    });
    return complete;
}

} // namespace

EFI_STATUS GetOptionList(const SETUP_CONTROL_RECORD& control, OPTION_LIST& list) {
    const auto question = ReadOpcode<EFI_IFR_QUESTION_HEADER>(control.Opcode);
    list = {};
    list.StringPackage = control.HiiHandle;
    if (question.QuestionFlags & EFI_IFR_FLAG_CALLBACK) {
        list.HasCallback = true;
        list.QuestionId = question.QuestionId;
    }

    bool complete = false;
    if (IsOpcode(control.Opcode, EFI_IFR_CHECKBOX_OP)) {
        list.StringPackage = gEngineHiiHandle;
        complete = list.Options.Append(QUESTION_OPTION{STRING_DISABLED, 0}) &&
                   list.Options.Append(QUESTION_OPTION{STRING_ENABLED, 1});
    } else {
        complete = CollectOptionOpcodes(control, list.Options);
    }
    return complete ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

uint32_t GetOptionValueWidth(Opcode option) {
    return GetIfrTypeWidth(GetOptionValueType(option));
}

ORDERED_LIST_ENTRY_FORMAT GetOrderedListEntryWidth(const SETUP_CONTROL_RECORD& control) {
    ORDERED_LIST_ENTRY_FORMAT format;
    VisitVisibleOptions(control, [&](Opcode option) {
        format = {GetOptionValueType(option), GetOptionValueWidth(option)};
        return false;
    });
    return format;
}

size_t GetQuestionStorageSize(const SETUP_CONTROL_RECORD& control) {
    if (!IsOpcode(control.Opcode, EFI_IFR_ORDERED_LIST_OP)) {
        return GetValueWidth(control.Opcode);
    }
    const size_t entries = ReadOpcode<EFI_IFR_ORDERED_LIST>(control.Opcode).MaxContainers;
    return entries * GetOrderedListEntryWidth(control).Width;
}
