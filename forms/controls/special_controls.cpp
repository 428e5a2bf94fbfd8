#include "forms/controls/special_controls.h"

#include "core/front_end.h"
#include "core/setup_data/setup_data.h"
#include "forms/expressions/question_values.h"

namespace {

// The EQ_ID_VAL or EQ_ID_VAL_LIST that a SUPPRESS_IF or GRAY_OUT_IF starts with, possibly behind a NOT.
Opcode FindLeadingComparison(Opcode condition) {
    if (!IsAnyOpcode(condition, EFI_IFR_SUPPRESS_IF_OP, EFI_IFR_GRAY_OUT_IF_OP)) {
        return nullptr;
    }
    Opcode first = NextOpcode(condition);
    if (IsOpcode(first, EFI_IFR_NOT_OP)) {
        first = NextOpcode(first);
    }
    return IsAnyOpcode(first, EFI_IFR_EQ_ID_VAL_OP, EFI_IFR_EQ_ID_VAL_LIST_OP) ? first : nullptr;
}

const SETUP_CONTROL_RECORD* FindComparedQuestion(const SETUP_CONTROL_RECORD& control, Opcode comparison) {
    return comparison ? FindQuestion(ReadOpcode<EFI_IFR_EQ_ID_VAL>(comparison).QuestionId, control.PageId) : nullptr;
}

} // namespace

uint32_t GetConditionVariableIndex(const SETUP_CONTROL_RECORD& control) {
    const SETUP_CONTROL_RECORD* question = FindComparedQuestion(control, FindLeadingComparison(control.Condition));
    return question != nullptr ? question->VariableIndex : 0;
}

SPECIAL_CONDITION FindSpecialControlCondition(const SETUP_CONTROL_RECORD& control) {
    for (Opcode scope : EnclosingScopes(control.Condition, control.Opcode)) {
        const Opcode comparison = FindLeadingComparison(scope);
        const SETUP_CONTROL_RECORD* question = FindComparedQuestion(control, comparison);
        const SETUP_VARIABLE_RECORD* variable = question ? FindVariableRecord(question->VariableIndex) : nullptr;
        if (const SPECIAL_GUID_RECORD* special = variable ? FindSpecialGuidRecord(variable->Guid) : nullptr) {
            return {comparison, question->VariableIndex, special};
        }
    }
    return {};
}

uint16_t GetSpecialControlId(const SETUP_CONTROL_RECORD& control, const SPECIAL_GUID_RECORD** special) {
    const SPECIAL_CONDITION condition = FindSpecialControlCondition(control);
    if (special != nullptr) {
        *special = condition.Special;
    }
    if (condition.Comparison == nullptr) {
        return SPECIAL_ID_NONE;
    }
    return condition.Comparison->OpCode == EFI_IFR_EQ_ID_VAL_OP
               ? ReadOpcode<EFI_IFR_EQ_ID_VAL>(condition.Comparison).Value
               : ReadOpcode<EFI_IFR_EQ_ID_VAL_LIST>(condition.Comparison).FirstValue;
}

void RunSpecialAction(uint16_t id) {
    const auto action = static_cast<SPECIAL_ACTION>(id);
    switch (action) {
    case SPECIAL_ACTION_FLASH_UPDATER:
        FlashUpdaterAction();
        break;
    case SPECIAL_ACTION_REVIEW_CHANGES:
        ShowChangeReviewAction();
        break;
    case SPECIAL_ACTION_SAVE_AND_EXIT:
    case SPECIAL_ACTION_DISCARD_AND_EXIT:
    case SPECIAL_ACTION_SAVE:
    case SPECIAL_ACTION_LOAD_PREVIOUS:
    case SPECIAL_ACTION_LOAD_DEFAULTS:
    case SPECIAL_ACTION_SAVE_USER_DEFAULTS:
    case SPECIAL_ACTION_RESTORE_USER_DEFAULTS:
    case SPECIAL_ACTION_RESET_WITHOUT_SAVING:
        ConfirmSpecialAction(action);
        break;
    }
}
