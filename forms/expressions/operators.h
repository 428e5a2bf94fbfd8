#pragma once

// The IFR operators that need nothing but their operands. Each routine answers false for an opcode that is not one of
// its group, and reports a failed operator through the stack.

#include "forms/expressions/expression_value.h"

// EQUAL to LESS_EQUAL; the outcome is pushed with the given type.
bool ApplyComparison(Opcode opcode, ExpressionStack& stack, EFI_IFR_TYPE resultType);
// The binary operators from BITWISE_AND to MODULO.
bool ApplyArithmetic(Opcode opcode, ExpressionStack& stack);
// UINT8 to UINT64.
bool PushIntegerConstant(Opcode opcode, ExpressionStack& stack);
// TRUE, FALSE, ZERO, ONE, ONES, UNDEFINED and VERSION.
bool PushNamedConstant(Opcode opcode, ExpressionStack& stack);
// AND, OR, NOT, BITWISE_NOT, CONDITIONAL and DUP.
bool ApplyLogic(Opcode opcode, ExpressionStack& stack);
// Everything that takes or makes a string, the conversions included.
bool ApplyStringOperator(Opcode opcode, ExpressionStack& stack);
