#include "forms/controls/conditions.h"

#include "core/security/passwords.h"
#include "core/setup_data/setup_data.h"
#include "core/strings/hii_strings.h"
#include "forms/browser/messages.h"
#include "forms/expressions/expressions.h"
#include "forms/expressions/question_values.h"
#include "forms/formsets/setup_tables.h"
#include "resources/strings/forms.h"

namespace {

// Values of the CONTROL_FLAG_USER_ACCESS field.
constexpr uint32_t USER_ACCESS_GRAYED_OUT = 2;
constexpr uint32_t USER_ACCESS_SUPPRESSED = 3;

// An expression that cannot be evaluated counts as false.
bool Holds(const SETUP_CONTROL_RECORD& control, Opcode condition) {
    EXPRESSION_VALUE result;
    return !EFI_ERROR(EvaluateExpression(control, condition, result)) && result.IsNumber() && result.Number != 0;
}

void RunValueExpressions(const SETUP_CONTROL_RECORD& control) {
    for (Opcode inner : ScopeOf(control.Opcode)) {
        const Opcode next = NextOpcode(inner);
        if (inner->OpCode == EFI_IFR_READ_OP) {
            const EXPRESSION_VALUE value = EvaluateValueExpression(next, control);
            if (value.Type != EFI_IFR_TYPE_UNDEFINED) {
                SetQuestionValueFromExpression(control, value);
            }
        } else if (inner->OpCode == EFI_IFR_WRITE_OP) {
            EvaluateValueExpression(next, control);
        } else if (inner->OpCode == EFI_IFR_DEFAULT_OP && IsOpcode(next, EFI_IFR_VALUE_OP)) {
            EvaluateValueExpression(NextOpcode(next), control);
        }
    }
}

CONDITION_RESULT GetUserAccessCondition(uint32_t access) {
    if (gAccessLevel != ACCESS_LEVEL_USER) {
        return CONDITION_NONE;
    }
    if (access == USER_ACCESS_GRAYED_OUT) {
        return CONDITION_GRAYED_OUT;
    }
    return access == USER_ACCESS_SUPPRESSED ? CONDITION_SUPPRESSED : CONDITION_NONE;
}

CONDITION_RESULT EvaluateCheck(const SETUP_CONTROL_RECORD& control) {
    if (!Holds(control, control.Condition)) {
        return CONDITION_NONE;
    }
    return control.Condition->OpCode == EFI_IFR_INCONSISTENT_IF_OP ? CONDITION_INCONSISTENT : CONDITION_NO_SUBMIT;
}

bool ReportFailedCheck(const SETUP_PAGE_RECORD& page, CONTROL_TYPE type, CONDITION_RESULT failure,
                       EFI_STRING_ID title) {
    for (const SETUP_CONTROL_RECORD* control : page.Controls) {
        if (control->Type == type && EvaluateControlCondition(*control) == failure) {
            const EFI_STRING_ID error = ReadOpcode<EFI_IFR_INCONSISTENT_IF>(control->Condition).Error;
            ShowFormsMessage(GetEngineString(title).get(), GetHiiStringWithFallback(control->HiiHandle, error).get());
            return true;
        }
    }
    return false;
}

} // namespace

CONDITION_RESULT EvaluateConditionAt(const SETUP_CONTROL_RECORD& control, Opcode scopeStart, Opcode opcode) {
    CONDITION_RESULT result = CONDITION_NONE;
    for (Opcode scope : EnclosingScopes(scopeStart, opcode)) {
        if (!IsCondition(scope) || !Holds(control, scope)) {
            continue;
        }
        if (scope->OpCode != EFI_IFR_GRAY_OUT_IF_OP) {
            return CONDITION_SUPPRESSED;
        }
        result = CONDITION_GRAYED_OUT;
    }
    return result;
}

CONDITION_RESULT EvaluateControlCondition(const SETUP_CONTROL_RECORD& control) {
    if (control.Flags & CONTROL_FLAG_VALUE_EXPRESSIONS) {
        RunValueExpressions(control);
    }
    if (const uint32_t access = (control.Flags & CONTROL_FLAG_USER_ACCESS) >> CONTROL_USER_ACCESS_SHIFT) {
        return GetUserAccessCondition(access);
    }
    return IsCheck(control.Condition) ? EvaluateCheck(control)
                                      : EvaluateConditionAt(control, control.Condition, control.Opcode);
}

bool CheckInconsistentConditions(const SETUP_PAGE_RECORD& page) {
    return ReportFailedCheck(page, CONTROL_TYPE_INCONSISTENT_IF, CONDITION_INCONSISTENT, STRING_INCONSISTENCY_ERROR);
}

bool CheckNoSubmitConditions() {
    return std::any_of(gPageTable.begin(), gPageTable.end(), [](const SETUP_PAGE_RECORD* page) {
        return IsPageInUse(*page) &&
               ReportFailedCheck(*page, CONTROL_TYPE_NO_SUBMIT_IF, CONDITION_NO_SUBMIT, STRING_SUBMIT_ERROR);
    });
}
