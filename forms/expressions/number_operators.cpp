#include "forms/expressions/operators.h"
#include "forms/ifr/ifr_fields.h"

namespace {

constexpr uint16_t BROWSER_UEFI_VERSION = 0x0231;
constexpr uint64_t SHIFT_MASK = 63;

bool HoldsFor(EFI_IFR_OPCODE comparison, int order) {
    switch (comparison) {
    case EFI_IFR_EQUAL_OP:
        return order == 0;
    case EFI_IFR_NOT_EQUAL_OP:
        return order != 0;
    case EFI_IFR_GREATER_THAN_OP:
        return order > 0;
    case EFI_IFR_GREATER_EQUAL_OP:
        return order >= 0;
    case EFI_IFR_LESS_THAN_OP:
        return order < 0;
    default:
        return order <= 0;
    }
}

// Nothing for a division by zero.
std::optional<uint64_t> Calculate(EFI_IFR_OPCODE operation, uint64_t left, uint64_t right) {
    const auto factor = static_cast<uint32_t>(right);
    switch (operation) {
    case EFI_IFR_BITWISE_AND_OP:
        return left & right;
    case EFI_IFR_BITWISE_OR_OP:
        return left | right;
    case EFI_IFR_SHIFT_LEFT_OP:
        return left << (right & SHIFT_MASK);
    case EFI_IFR_SHIFT_RIGHT_OP:
        return left >> (right & SHIFT_MASK);
    case EFI_IFR_ADD_OP:
        return left + right;
    case EFI_IFR_SUBTRACT_OP:
        return left - right;
    case EFI_IFR_MULTIPLY_OP:
        return left * factor;
    default:
        if (factor == 0) {
            return std::nullopt;
        }
        return operation == EFI_IFR_DIVIDE_OP ? left / factor : left % factor;
    }
}

void ChooseByCondition(ExpressionStack& stack) {
    EXPRESSION_VALUE ifTrue = stack.Pop();
    EXPRESSION_VALUE ifFalse = stack.Pop();
    const bool condition = stack.PopBoolean();
    stack.Push(std::move(condition ? ifTrue : ifFalse));
}

void Duplicate(ExpressionStack& stack) {
    EXPRESSION_VALUE value = stack.Pop();
    if (value.Text) {
        stack.PushText(value.Text.get());
    } else {
        stack.Push(EXPRESSION_VALUE::FromNumber(value.Number, value.Type));
    }
    stack.Push(std::move(value));
}

} // namespace

bool ApplyComparison(Opcode opcode, ExpressionStack& stack, EFI_IFR_TYPE resultType) {
    if (opcode->OpCode < EFI_IFR_EQUAL_OP || opcode->OpCode > EFI_IFR_LESS_EQUAL_OP) {
        return false;
    }
    const EXPRESSION_VALUE right = stack.Pop();
    const EXPRESSION_VALUE left = stack.Pop();
    const auto order = CompareExpressionValues(left, right);
    if (order && (right.IsInteger() || right.IsBoolean() || right.IsString())) {
        stack.Push(EXPRESSION_VALUE::FromNumber(HoldsFor(opcode->OpCode, *order), resultType));
    } else {
        stack.Fail(EFI_INVALID_PARAMETER);
    }
    return true;
}

bool ApplyArithmetic(Opcode opcode, ExpressionStack& stack) {
    const EFI_IFR_OPCODE operation = opcode->OpCode;
    if (operation < EFI_IFR_BITWISE_AND_OP || operation > EFI_IFR_MODULO_OP || operation == EFI_IFR_BITWISE_NOT_OP) {
        return false;
    }
    const uint64_t right = stack.PopNumber();
    const uint64_t left = stack.PopNumber();
    if (const auto result = Calculate(operation, left, right)) {
        stack.Push(EXPRESSION_VALUE::FromNumber(*result));
    } else {
        stack.Fail(EFI_INVALID_PARAMETER);
    }
    return true;
}

bool PushIntegerConstant(Opcode opcode, ExpressionStack& stack) {
    const auto type = GetConstantType(opcode);
    if (!type) {
        return false;
    }
    const auto field = ReadOpcodeField<uint64_t>(opcode, sizeof(EFI_IFR_OP_HEADER));
    uint64_t number = 0;
    std::memcpy(&number, &field, GetIfrTypeWidth(*type));
    stack.Push(EXPRESSION_VALUE::FromNumber(number, *type));
    return true;
}

bool PushNamedConstant(Opcode opcode, ExpressionStack& stack) {
    struct NamedConstant {
        EFI_IFR_OPCODE code;
        EFI_IFR_TYPE type;
        uint64_t number;
    };
    static constexpr NamedConstant constants[] = {
        {EFI_IFR_TRUE_OP, EFI_IFR_TYPE_BOOLEAN, 1},
        {EFI_IFR_FALSE_OP, EFI_IFR_TYPE_BOOLEAN, 0},
        {EFI_IFR_ZERO_OP, EFI_IFR_TYPE_NUM_SIZE_8, 0},
        {EFI_IFR_ONE_OP, EFI_IFR_TYPE_NUM_SIZE_8, 1},
        {EFI_IFR_ONES_OP, EFI_IFR_TYPE_NUM_SIZE_64, UINT64_MAX},
        {EFI_IFR_UNDEFINED_OP, EFI_IFR_TYPE_OTHER, 0},
        {EFI_IFR_VERSION_OP, EFI_IFR_TYPE_NUM_SIZE_16, BROWSER_UEFI_VERSION},
    };
    for (const NamedConstant& constant : constants) {
        if (constant.code == opcode->OpCode) {
            stack.Push(EXPRESSION_VALUE::FromNumber(constant.number, constant.type));
            return true;
        }
    }
    return false;
}

bool ApplyLogic(Opcode opcode, ExpressionStack& stack) {
    switch (opcode->OpCode) {
    case EFI_IFR_AND_OP:
    case EFI_IFR_OR_OP: {
        const bool right = stack.PopBoolean();
        const bool left = stack.PopBoolean();
        stack.Push(EXPRESSION_VALUE::FromBoolean(opcode->OpCode == EFI_IFR_AND_OP ? left && right : left || right));
        return true;
    }
    case EFI_IFR_NOT_OP:
        stack.Push(EXPRESSION_VALUE::FromBoolean(!stack.PopBoolean()));
        return true;
    case EFI_IFR_BITWISE_NOT_OP:
        stack.Push(EXPRESSION_VALUE::FromNumber(~stack.PopNumber()));
        return true;
    case EFI_IFR_CONDITIONAL_OP:
        ChooseByCondition(stack);
        return true;
    case EFI_IFR_DUP_OP:
        Duplicate(stack);
        return true;
    default:
        return false;
    }
}
