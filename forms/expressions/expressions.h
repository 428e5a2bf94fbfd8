#pragma once

// The two evaluators of IFR expressions. They know different opcodes, and CONDITIONAL picks opposite branches in them.

#include "core/setup_data/records.h"
#include "forms/expressions/expression_value.h"

// Evaluates the expression of a condition, a check or a VALUE on behalf of `control`. It ends at the first opcode that
// is not an operator. Any other `scope` gives a result of type OTHER.
EFI_STATUS EvaluateExpression(const SETUP_CONTROL_RECORD& control, Opcode scope, EXPRESSION_VALUE& result);

// Evaluates one opcode with its scope, as found behind READ and WRITE; GET and SET reach the value cache. The result
// is of type UNDEFINED when nothing was produced.
EXPRESSION_VALUE EvaluateValueExpression(Opcode start, const SETUP_CONTROL_RECORD& control);
