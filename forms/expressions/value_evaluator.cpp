#include "core/variables/value_cache.h"
#include "forms/controls/control_values.h"
#include "forms/expressions/expressions.h"
#include "forms/expressions/operators.h"
#include "forms/expressions/question_values.h"
#include "forms/ifr/ifr_fields.h"

namespace {

constexpr size_t MAX_MAP_DEPTH = 8;

// Unlike a condition, a value expression goes on after an operator has failed.
class ValueEvaluator {
public:
    ValueEvaluator(const SETUP_CONTROL_RECORD& control, size_t mapDepth) : m_control(control), m_mapDepth(mapDepth) {}

    EXPRESSION_VALUE Evaluate(Opcode start) {
        const Opcode end = SkipScope(start);
        for (Opcode opcode = start; opcode != nullptr && (end == nullptr || opcode < end);) {
            if (opcode->OpCode == EFI_IFR_UNDEFINED_OP) {
                return EXPRESSION_VALUE::Undefined();
            }
            Apply(opcode);
            m_stack.ClearFailure();
            opcode = opcode->OpCode == EFI_IFR_MAP_OP ? SkipScope(opcode) : NextOpcode(opcode);
        }
        return m_stack.Pop();
    }

private:
    void Apply(Opcode opcode) {
        if (PushIntegerConstant(opcode, m_stack) || ApplyComparison(opcode, m_stack, EFI_IFR_TYPE_NUM_SIZE_8)) {
            return;
        }
        if (ApplyArithmetic(opcode, m_stack)) {
            if (m_stack.Failed()) {
                m_stack.ClearFailure();
                m_stack.Push(EXPRESSION_VALUE::FromNumber(0, EFI_IFR_TYPE_NUM_SIZE_8));
            }
            return;
        }
        switch (opcode->OpCode) {
        case EFI_IFR_MAP_OP:
            m_stack.Push(Map(opcode, m_stack.Pop()));
            break;
        case EFI_IFR_GET_OP:
        case EFI_IFR_SET_OP:
            AccessStorage(opcode);
            break;
        case EFI_IFR_CONDITIONAL_OP:
            ChooseByCondition();
            break;
        case EFI_IFR_THIS_OP: {
            EXPRESSION_VALUE value;
            m_stack.Fail(GetOwnValueForExpression(m_control, value));
            m_stack.Push(std::move(value));
            break;
        }
        default:
            break;
        }
    }

    // The scope of a MAP holds pairs of a key and the value for that key.
    EXPRESSION_VALUE Map(Opcode map, const EXPRESSION_VALUE& wanted) const {
        const auto evaluate = [&](Opcode part) { return ValueEvaluator(m_control, m_mapDepth + 1).Evaluate(part); };
        const auto isPart = [](Opcode part) { return part != nullptr && part->OpCode != EFI_IFR_END_OP; };
        Opcode key = OpensScope(map) && m_mapDepth < MAX_MAP_DEPTH ? NextOpcode(map) : nullptr;
        while (isPart(key)) {
            const Opcode value = SkipScope(key);
            if (!isPart(value)) {
                break;
            }
            if (CompareExpressionValues(wanted, evaluate(key)) == 0) {
                return evaluate(value);
            }
            key = SkipScope(value);
        }
        return EXPRESSION_VALUE::Undefined();
    }

    void AccessStorage(Opcode opcode) {
        const auto access = ReadOpcode<EFI_IFR_GET>(opcode);
        const size_t width = std::min<size_t>(GetIfrTypeWidth(access.VarStoreType), sizeof(uint64_t));
        const auto variable = FindVariableByVarStoreId(access.VarStoreId, m_control);
        if (opcode->OpCode == EFI_IFR_SET_OP) {
            EXPRESSION_VALUE value = m_stack.Pop();
            if (variable && width != 0 && value.Type != EFI_IFR_TYPE_UNDEFINED) {
                SetCachedValue(*variable, access.VarStoreInfo, width, &value.Number);
            }
            m_stack.Push(std::move(value));
            return;
        }
        uint64_t number = 0;
        if (variable && !EFI_ERROR(GetCachedValue(*variable, access.VarStoreInfo, width, &number))) {
            m_stack.Push(EXPRESSION_VALUE::FromNumber(number));
        }
    }

    void ChooseByCondition() {
        EXPRESSION_VALUE ifFalse = m_stack.Pop();
        EXPRESSION_VALUE ifTrue = m_stack.Pop();
        const bool condition = static_cast<uint8_t>(m_stack.Pop().Number) != 0;
        m_stack.Push(std::move(condition ? ifTrue : ifFalse));
    }

    const SETUP_CONTROL_RECORD& m_control;
    size_t m_mapDepth;
    ExpressionStack m_stack;
};

} // namespace

EXPRESSION_VALUE EvaluateValueExpression(Opcode start, const SETUP_CONTROL_RECORD& control) {
    return ValueEvaluator(control, 0).Evaluate(start);
}
