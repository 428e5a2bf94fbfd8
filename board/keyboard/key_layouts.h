#pragma once

#include "platform/uefi/console.h"

#include <vector>

namespace board {

struct KeyRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool Contains(int32_t px, int32_t py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// The labels that are no character. They follow '~' in the sheet of labels, in this order.
enum KeySymbol : char16_t {
    SYMBOL_BACKSPACE = u'~' + 1,
    SYMBOL_TAB,
    SYMBOL_CAPS_LOCK,
    SYMBOL_SHIFT,
    SYMBOL_ENTER,
    SYMBOL_ESCAPE,
    SYMBOL_LEFT,
    SYMBOL_UP,
    SYMBOL_DOWN,
    SYMBOL_RIGHT,
    SYMBOL_PUT_AWAY,
};

struct Key {
    KeyRect area;
    char16_t plain = 0; // a character or a `KeySymbol`
    char16_t shifted = 0;

    bool IsSymbol() const { return plain >= SYMBOL_BACKSPACE; }
    // Caps lock affects the letters only, and shift undoes it.
    char16_t Label(bool shift, bool capsLock) const;
};

struct KeyLayout {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Key> keys;
};

KeyLayout MakeFullLayout();
KeyLayout MakeNumericLayout();

// What a key with this label types; all zero for those that act on the keyboard itself.
EFI_INPUT_KEY KeystrokeOf(char16_t label);

} // namespace board
