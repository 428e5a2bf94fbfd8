#include "core/text/key_map.h"

#include "core/text/text_conversions.h"
#include "platform/uefi/console.h"

namespace {

struct KeyMapping {
    POST_KEY_ENTRY key;
    ActionCode action;
};

constexpr KeyMapping KEY_MAP[] = {
    {{SCAN_NULL, u'\r', 0}, ACTION_SELECT},
    {{SCAN_NULL, u'\t', 0}, ACTION_NEXT_FIELD},
    {{SCAN_NULL, u'\t', EFI_SHIFT_STATE_VALID | ANY_SHIFT_PRESSED}, ACTION_PREVIOUS_FIELD},
    {{SCAN_NULL, u'\b', 0}, ACTION_BACKSPACE},
    {{SCAN_NULL, u'-', 0}, ACTION_DECREASE},
    {{SCAN_NULL, u' ', 0}, ACTION_SPACE},
    {{SCAN_NULL, u'+', 0}, ACTION_INCREASE},
    {{SCAN_LEFT, 0, 0}, ACTION_LEFT},
    {{SCAN_RIGHT, 0, 0}, ACTION_RIGHT},
    {{SCAN_UP, 0, 0}, ACTION_UP},
    {{SCAN_DOWN, 0, 0}, ACTION_DOWN},
    {{SCAN_ESC, 0, 0}, ACTION_ESCAPE},
    {{SCAN_PAGE_UP, 0, 0}, ACTION_PAGE_UP},
    {{SCAN_PAGE_DOWN, 0, 0}, ACTION_PAGE_DOWN},
    {{SCAN_NULL, u'k', 0}, ACTION_HELP_UP},
    {{SCAN_NULL, u'm', 0}, ACTION_HELP_DOWN},
    {{SCAN_HOME, 0, 0}, ACTION_HOME},
    {{SCAN_END, 0, 0}, ACTION_END},
};

} // namespace

uint32_t MapKeyToAction(KEY_CODE_RECORD* key) {
    for (const KeyMapping& mapping : KEY_MAP) {
        if (KeyMatches(*key, mapping.key)) {
            return mapping.action;
        }
    }
    if (IsAsciiLetter(key->UnicodeChar)) {
        return ACTION_LETTER;
    }
    return IsDecimalDigit(key->UnicodeChar) ? ACTION_DIGIT : ACTION_NONE;
}

uint32_t MapMouseToAction(const MOUSE_ACTION* mouse) {
    switch (mouse ? mouse->ClickKind : MOUSE_CLICK_NONE) {
    case MOUSE_CLICK_RIGHT:
        return ACTION_ESCAPE;
    case MOUSE_CLICK_LEFT:
        return ACTION_CLICK;
    case MOUSE_CLICK_DOUBLE:
        return ACTION_SELECT;
    case MOUSE_CLICK_DRAG:
        return ACTION_DRAG;
    case MOUSE_CLICK_RELEASE:
        return ACTION_RELEASE;
    default:
        return ACTION_NONE;
    }
}

bool KeyShiftStateMatches(uint32_t actual, uint32_t expected) {
    for (const uint32_t pair : {ANY_SHIFT_PRESSED, ANY_CONTROL_PRESSED, ANY_ALT_PRESSED, ANY_LOGO_PRESSED}) {
        if ((expected & pair) == pair && (actual & pair) != 0) {
            actual |= pair;
        }
    }
    return ((actual ^ expected) & ~EFI_SHIFT_STATE_VALID) == 0;
}

bool KeyMatches(const KEY_CODE_RECORD& key, const POST_KEY_ENTRY& expected) {
    return key.ScanCode == expected.ScanCode && key.UnicodeChar == expected.UnicodeChar &&
           KeyShiftStateMatches(key.ShiftState, expected.KeyShiftState);
}
