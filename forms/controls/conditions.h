#pragma once

// Whether a control is shown and editable, and whether a form's values are acceptable.

#include "forms/ifr/opcodes.h"

struct SETUP_CONTROL_RECORD;
struct SETUP_PAGE_RECORD;

enum CONDITION_RESULT : uint8_t {
    CONDITION_NONE = 0,
    CONDITION_SUPPRESSED = 1,
    CONDITION_GRAYED_OUT = 3,
    CONDITION_INCONSISTENT = 4,
    CONDITION_NO_SUBMIT = 5,
};

// Also runs the READ and WRITE expressions of a question on a standard FORM_MAP.
CONDITION_RESULT EvaluateControlCondition(const SETUP_CONTROL_RECORD& control);

// The conditions from `scopeStart` on that enclose `opcode`, which lies in the control's own scope (an option, say).
CONDITION_RESULT EvaluateConditionAt(const SETUP_CONTROL_RECORD& control, Opcode scopeStart, Opcode opcode);

// Each shows the message of the first check that holds and then answers true.
bool CheckInconsistentConditions(const SETUP_PAGE_RECORD& page);
bool CheckNoSubmitConditions();
