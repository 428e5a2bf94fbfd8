// The records and codes that callers pass to the box and menu members of the POST-screen services.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

// A box type is a byte: the button set in the low half, the justification of the text in the high half.
inline constexpr uint8_t POST_MSGBOX_NO_BUTTONS = 0;
inline constexpr uint8_t POST_MSGBOX_OK = 1;
inline constexpr uint8_t POST_MSGBOX_OK_CANCEL = 2;
inline constexpr uint8_t POST_MSGBOX_YES_NO = 3;
inline constexpr uint8_t POST_MSGBOX_CUSTOM = 4;
inline constexpr uint8_t POST_MSGBOX_PROGRESS = 5;
inline constexpr uint8_t POST_MSGBOX_BUTTON_MASK = 0x0F;
inline constexpr uint8_t POST_MSGBOX_TEXT_LEFT = 0x10;
inline constexpr uint8_t POST_MSGBOX_TEXT_RIGHT = 0x20;
inline constexpr uint16_t POST_MSGBOX_MAX_CUSTOM_BUTTONS = 4;

// A box answers with the index of the chosen button. Esc counts as the second one, even when there is none.
inline constexpr uint8_t POST_MSGBOX_FIRST_BUTTON = 0;
inline constexpr uint8_t POST_MSGBOX_SECOND_BUTTON = 1;
inline constexpr uint8_t POST_MSGBOX_NO_CHOICE = 0xFF;

// Colour categories of the extended message box. Any other value is white on blue.
inline constexpr uint32_t POST_MSGBOX_COLORS_DEFAULT = 0;
inline constexpr uint32_t POST_MSGBOX_COLORS_BLUE_ON_GRAY = 1;
inline constexpr uint32_t POST_MSGBOX_COLORS_GREEN = 3;
inline constexpr uint32_t POST_MSGBOX_COLORS_RED = 4;
inline constexpr uint32_t POST_MSGBOX_COLORS_RED_ALTERNATE = 5;
inline constexpr uint32_t POST_MSGBOX_COLORS_GRAY = 6;
inline constexpr uint32_t POST_MSGBOX_COLORS_GRAY_ALTERNATE = 7;
inline constexpr uint32_t POST_MSGBOX_CLEAR_SCREEN = 0x1000; // or-ed to a category

// Commands of the progress box.
inline constexpr uint8_t POST_PROGRESS_CREATE = 1;
inline constexpr uint8_t POST_PROGRESS_UPDATE = 2;
inline constexpr uint8_t POST_PROGRESS_CLOSE = 3;

struct POST_KEY_ENTRY {
    uint16_t ScanCode;
    char16_t UnicodeChar;
    uint32_t KeyShiftState;

    bool operator==(const POST_KEY_ENTRY&) const = default;
};
static_assert(sizeof(POST_KEY_ENTRY) == 8);

// Character classes of an input field. Any other value takes every character.
inline constexpr uint8_t POST_INPUT_ANY = 0;
inline constexpr uint8_t POST_INPUT_DIGITS = 1;
inline constexpr uint8_t POST_INPUT_LETTERS = 2;
inline constexpr uint8_t POST_INPUT_LETTERS_AND_DIGITS = 3;
inline constexpr uint8_t POST_INPUT_VALIDATED = 4;

struct POST_INPUT_ITEM {
    EFI_STRING_ID PromptId;
    uint8_t MaxLength;
    uint8_t CharacterClass;
    uint8_t Masked;
    char16_t* Text; // the initial text and, once accepted, the entered one; room for MaxLength + 1 characters
};
static_assert(sizeof(POST_INPUT_ITEM) == 16);

// Decides whether a POST_INPUT_VALIDATED field that holds `text` takes the character.
using POST_INPUT_VALIDATOR = BOOLEAN(EFIAPI*)(uint16_t fieldIndex, char16_t character, const char16_t* text);

// Text ids of a menu item that name no string.
inline constexpr EFI_STRING_ID POST_MENU_TEXT_SEPARATOR = 0;
inline constexpr EFI_STRING_ID POST_MENU_TEXT_NOT_SHOWN = 1;

// Kinds of menu items.
inline constexpr uint8_t POST_MENU_NORMAL = 0;
inline constexpr uint8_t POST_MENU_GRAYED = 1;
inline constexpr uint8_t POST_MENU_HIDDEN = 2;    // not shown; chosen by its hot key
inline constexpr uint8_t POST_MENU_ABORT_KEY = 3; // not shown; its hot key ends the menu with EFI_ABORTED

// Runs when its item is chosen, and may change the caller's item array. The menu stays open afterwards.
using POST_MENU_CALLBACK = void(EFIAPI*)(uint64_t context, void* menu, uint16_t* chosenIndex, void* data);

struct POST_MENU_ITEM {
    EFI_STRING_ID TextId;
    uint16_t Reserved1;
    POST_KEY_ENTRY HotKey;
    uint32_t Reserved2;
    POST_MENU_CALLBACK Callback;
    uint64_t Context;
    uint8_t Kind;
    uint8_t Reserved3[7];

    // An item whose text id is POST_MENU_TEXT_NOT_SHOWN is not listed either, whatever its kind.
    bool IsListed() const {
        return Kind != POST_MENU_HIDDEN && Kind != POST_MENU_ABORT_KEY && TextId != POST_MENU_TEXT_NOT_SHOWN;
    }
};
static_assert(sizeof(POST_MENU_ITEM) == 40);
static_assert(offsetof(POST_MENU_ITEM, Callback) == 16 && offsetof(POST_MENU_ITEM, Kind) == 32);
