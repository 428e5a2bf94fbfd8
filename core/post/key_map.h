#pragma once

#include "platform/protocols/key_code_input.h"

enum MOUSE_CLICK_KIND : uint32_t {
    MOUSE_CLICK_NONE = 0,
    MOUSE_CLICK_RIGHT = 1,
    MOUSE_CLICK_LEFT = 2,
    MOUSE_CLICK_DOUBLE = 4,
    MOUSE_CLICK_LEFT_DOWN = 6,
    MOUSE_CLICK_LEFT_UP = 9,
};

struct MOUSE_ACTION_RECORD {
    uint32_t Row;
    uint32_t Column;
    MOUSE_CLICK_KIND ClickKind;
};

// The defaults of the two mapping hooks. Each returns an ACTION_* code, 0 for none.
uint32_t MapKeyToAction(KEY_CODE_RECORD* key);
uint32_t MapMouseToAction(MOUSE_ACTION_RECORD* mouse);

// An expected state that names both keys of a modifier is met by either; an expected 0 only by a bare key.
bool KeyShiftStateMatches(uint32_t actual, uint32_t expected);
