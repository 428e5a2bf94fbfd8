#include "core/setup_data/setup_data.h"
#include "core/strings/hii_strings.h"
#include "forms/controls/references.h"
#include "forms/expressions/expressions.h"
#include "forms/expressions/operators.h"
#include "forms/expressions/question_values.h"
#include "forms/formsets/setup_tables.h"

namespace {

// Rules can refer to each other, and to themselves.
constexpr size_t MAX_RULE_DEPTH = 8;
constexpr size_t MAX_RULE_CALLS = 256;

std::optional<uint16_t> FindPageIndexByFormsetGuid(const EFI_GUID& guid) {
    for (const SETUP_PAGE_RECORD* page : gPageTable) {
        if (IsPageInUse(*page) && GetPageFormsetGuid(*page) == guid) {
            return page->PageId;
        }
    }
    return std::nullopt;
}

bool IsInValueList(Opcode opcode, uint16_t value) {
    const size_t listed = ReadOpcode<EFI_IFR_EQ_ID_VAL_LIST>(opcode).ListLength;
    size_t offset = offsetof(EFI_IFR_EQ_ID_VAL_LIST, FirstValue);
    for (size_t i = 0; i < listed && offset < opcode->Length; ++i, offset += sizeof(uint16_t)) {
        if (ReadOpcodeField<uint16_t>(opcode, offset) == value) {
            return true;
        }
    }
    return false;
}

class ConditionEvaluator {
public:
    explicit ConditionEvaluator(const SETUP_CONTROL_RECORD& control) : m_control(control) {}

    EFI_STATUS Evaluate(Opcode first, EXPRESSION_VALUE& result) {
        ExpressionStack stack;
        for (Opcode opcode = first; opcode != nullptr && Apply(opcode, stack); opcode = NextOpcode(opcode)) {
            if (m_abandoned) {
                return EFI_SUCCESS;
            }
            if (stack.Failed()) {
                return stack.Status();
            }
        }
        EXPRESSION_VALUE value = stack.Pop();
        if (!stack.IsEmpty()) {
            return EFI_INVALID_PARAMETER;
        }
        if (!stack.Failed()) {
            result = std::move(value);
        }
        return stack.Status();
    }

private:
    // False for an opcode that is not part of an expression.
    bool Apply(Opcode opcode, ExpressionStack& stack) {
        return ApplyQuestionTest(opcode, stack) || ApplyReference(opcode, stack) ||
               PushIntegerConstant(opcode, stack) || PushNamedConstant(opcode, stack) || ApplyLogic(opcode, stack) ||
               ApplyComparison(opcode, stack, EFI_IFR_TYPE_BOOLEAN) || ApplyArithmetic(opcode, stack) ||
               ApplyStringOperator(opcode, stack);
    }

    bool ApplyQuestionTest(Opcode opcode, ExpressionStack& stack) {
        const auto valueOf = [&](uint16_t id) { return ReadQuestion(id, m_control.PageId, stack).Number; };
        bool holds = false;
        if (opcode->OpCode == EFI_IFR_EQ_ID_VAL_OP) {
            const auto test = ReadOpcode<EFI_IFR_EQ_ID_VAL>(opcode);
            holds = valueOf(test.QuestionId) == test.Value;
        } else if (opcode->OpCode == EFI_IFR_EQ_ID_ID_OP) {
            const auto test = ReadOpcode<EFI_IFR_EQ_ID_ID>(opcode);
            holds = valueOf(test.QuestionId1) == valueOf(test.QuestionId2);
        } else if (opcode->OpCode == EFI_IFR_EQ_ID_VAL_LIST_OP) {
            const uint64_t value = valueOf(ReadOpcode<EFI_IFR_EQ_ID_VAL_LIST>(opcode).QuestionId);
            holds = IsInValueList(opcode, static_cast<uint16_t>(value));
        } else {
            return false;
        }
        stack.Push(EXPRESSION_VALUE::FromBoolean(holds));
        return true;
    }

    bool ApplyReference(Opcode opcode, ExpressionStack& stack) {
        EXPRESSION_VALUE value;
        switch (opcode->OpCode) {
        case EFI_IFR_QUESTION_REF1_OP:
            value = ReadQuestion(ReadOpcode<EFI_IFR_QUESTION_REF1>(opcode).QuestionId, m_control.PageId, stack);
            break;
        case EFI_IFR_QUESTION_REF2_OP:
            value = ReadQuestion(stack.PopId(), m_control.PageId, stack);
            break;
        case EFI_IFR_QUESTION_REF3_OP:
            value = ReadQuestion(stack.PopId(), FindReferencedPage(opcode), stack);
            break;
        case EFI_IFR_THIS_OP:
            stack.Fail(GetOwnValueForExpression(m_control, value));
            break;
        case EFI_IFR_RULE_REF_OP:
            stack.Fail(EvaluateRule(ReadOpcode<EFI_IFR_RULE_REF>(opcode).RuleId, value));
            break;
        case EFI_IFR_STRING_REF1_OP:
            value = ReadString(ReadOpcode<EFI_IFR_STRING_REF1>(opcode).StringId);
            break;
        case EFI_IFR_STRING_REF2_OP:
            value = ReadString(stack.PopId());
            if (!value.Text) {
                value.Text = MakePoolBuffer<char16_t>(1);
            }
            break;
        default:
            return false;
        }
        stack.Push(std::move(value));
        return true;
    }

    static EXPRESSION_VALUE ReadQuestion(uint16_t questionId, uint16_t pageId, ExpressionStack& stack) {
        EXPRESSION_VALUE value;
        stack.Fail(GetQuestionValueForExpression(questionId, pageId, value));
        return value;
    }

    EXPRESSION_VALUE ReadString(EFI_STRING_ID id) const {
        return EXPRESSION_VALUE::FromText(id != 0 ? GetHiiStringWithFallback(m_control.HiiHandle, id) : nullptr);
    }

    // A device path that fits several top-level pages leaves the whole expression without a value.
    uint16_t FindReferencedPage(Opcode opcode) {
        const auto reference = ReadOpcode<EFI_IFR_QUESTION_REF3>(opcode);
        const EFI_GUID guid = reference.Guid;
        if (const auto page = guid != EFI_GUID{} ? FindPageIndexByFormsetGuid(guid) : std::nullopt) {
            return *page;
        }
        const PoolString devicePath = ReadString(reference.DevicePath).Text;
        std::optional<uint16_t> found;
        for (const SETUP_PAGE_RECORD* page : gPageTable) {
            const bool isTopLevel = page->ParentPageId == 0 || (page->Flags & PAGE_FLAG_DYNAMIC);
            if (devicePath && isTopLevel && IsPageOfDevice(*page, devicePath.get())) {
                m_abandoned = found.has_value();
                found = page->PageId;
            }
        }
        return found.value_or(m_control.PageId);
    }

    EFI_STATUS EvaluateRule(uint8_t ruleId, EXPRESSION_VALUE& value) {
        const SETUP_PAGE_RECORD* page = FindPageInUse(m_control.PageId);
        if (page == nullptr) {
            return EFI_NOT_FOUND;
        }
        const auto rule = std::find_if(page->Controls.begin(), page->Controls.end(), [&](const auto* control) {
            return control->Type == CONTROL_TYPE_RULE && control->QuestionId == ruleId;
        });
        if (rule == page->Controls.end()) {
            return EFI_NOT_FOUND;
        }
        if (m_ruleDepth == MAX_RULE_DEPTH || ++m_ruleCalls > MAX_RULE_CALLS) {
            return EFI_INVALID_PARAMETER;
        }
        ++m_ruleDepth;
        const EFI_STATUS status = Evaluate(NextOpcode((*rule)->Opcode), value);
        --m_ruleDepth;
        return status;
    }

    const SETUP_CONTROL_RECORD& m_control;
    size_t m_ruleDepth = 0;
    size_t m_ruleCalls = 0;
    bool m_abandoned = false;
};

} // namespace

EFI_STATUS EvaluateExpression(const SETUP_CONTROL_RECORD& control, Opcode scope, EXPRESSION_VALUE& result) {
    result = {};
    if (!IsCondition(scope) && !IsCheck(scope) && !IsOpcode(scope, EFI_IFR_VALUE_OP)) {
        return EFI_SUCCESS;
    }
    return ConditionEvaluator(control).Evaluate(NextOpcode(scope), result);
}
