// Turns keys and mouse clicks into the action codes on which text-mode objects and widgets act.
#pragma once

#include <cstdint>

#include "platform/protocols/key_code_input.h"
#include "platform/protocols/post_boxes.h"

enum ActionCode : uint32_t {
    ACTION_NONE = 0,
    ACTION_LEFT = 1,
    ACTION_RIGHT = 2,
    ACTION_UP = 3,
    ACTION_DOWN = 4,
    ACTION_PAGE_UP = 5,
    ACTION_PAGE_DOWN = 6,
    ACTION_NEXT_FIELD = 7,
    ACTION_PREVIOUS_FIELD = 8,
    ACTION_SELECT = 9,
    ACTION_INCREASE = 10,
    ACTION_DECREASE = 11,
    ACTION_BACKSPACE = 12,
    ACTION_ESCAPE = 13,
    ACTION_LETTER = 14,
    ACTION_DIGIT = 15,
    ACTION_HELP_UP = 16,
    ACTION_HELP_DOWN = 17,
    ACTION_HOME = 18,
    ACTION_END = 19,
    ACTION_CLICK = 20,
    ACTION_DRAG = 21,
    ACTION_RELEASE = 22,
    ACTION_TIMER = 23, // only widgets are sent this one
    ACTION_SPACE = 24,
};

enum MouseClickKind : uint32_t {
    MOUSE_CLICK_NONE = 0,
    MOUSE_CLICK_RIGHT = 1,
    MOUSE_CLICK_LEFT = 2,
    MOUSE_CLICK_DOUBLE = 4,
    MOUSE_CLICK_DRAG = 6,
    MOUSE_CLICK_RELEASE = 9,
};

// A click on a cell of the text screen.
struct MOUSE_ACTION {
    uint32_t Row;
    uint32_t Column;
    uint32_t ClickKind;
};

// The handlers of HOOK_MAP_KEY_TO_ACTION and HOOK_MAP_MOUSE_TO_ACTION. Both answer with an ActionCode.
uint32_t MapKeyToAction(KEY_CODE_RECORD* key);
uint32_t MapMouseToAction(const MOUSE_ACTION* mouse);

// Compares modifier keys. Where `expected` names both the left and the right key of a pair, either will do.
bool KeyShiftStateMatches(uint32_t actual, uint32_t expected);

// Whether the key is `expected`: the same scan code and character, and matching modifiers.
bool KeyMatches(const KEY_CODE_RECORD& key, const POST_KEY_ENTRY& expected);
