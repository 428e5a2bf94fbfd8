// Text input and output and the standard pointers.
#pragma once

#include "platform/uefi/types.h"

enum : uint16_t {
    SCAN_NULL,
    SCAN_UP,
    SCAN_DOWN,
    SCAN_RIGHT,
    SCAN_LEFT,
    SCAN_HOME,
    SCAN_END,
    SCAN_INSERT,
    SCAN_DELETE,
    SCAN_PAGE_UP,
    SCAN_PAGE_DOWN,
    SCAN_F1,
    SCAN_F2,
    SCAN_F3,
    SCAN_F4,
    SCAN_F5,
    SCAN_F6,
    SCAN_F7,
    SCAN_F8,
    SCAN_F9,
    SCAN_F10,
    SCAN_F11,
    SCAN_F12,
    SCAN_ESC,
};

inline constexpr char16_t CHAR_BACKSPACE = 0x08;
inline constexpr char16_t CHAR_TAB = 0x09;
inline constexpr char16_t CHAR_LINEFEED = 0x0A;
inline constexpr char16_t CHAR_CARRIAGE_RETURN = 0x0D;
inline constexpr char16_t CHAR_ESCAPE = 0x1B;

inline constexpr uint32_t EFI_SHIFT_STATE_VALID = 0x80000000;
inline constexpr uint32_t EFI_RIGHT_SHIFT_PRESSED = 0x001;
inline constexpr uint32_t EFI_LEFT_SHIFT_PRESSED = 0x002;
inline constexpr uint32_t EFI_RIGHT_CONTROL_PRESSED = 0x004;
inline constexpr uint32_t EFI_LEFT_CONTROL_PRESSED = 0x008;
inline constexpr uint32_t EFI_RIGHT_ALT_PRESSED = 0x010;
inline constexpr uint32_t EFI_LEFT_ALT_PRESSED = 0x020;
inline constexpr uint32_t EFI_RIGHT_LOGO_PRESSED = 0x040;
inline constexpr uint32_t EFI_LEFT_LOGO_PRESSED = 0x080;
inline constexpr uint32_t EFI_MENU_KEY_PRESSED = 0x100;
inline constexpr uint32_t EFI_SYS_REQ_PRESSED = 0x200;
inline constexpr uint32_t ANY_SHIFT_PRESSED = EFI_RIGHT_SHIFT_PRESSED | EFI_LEFT_SHIFT_PRESSED;
inline constexpr uint32_t ANY_CONTROL_PRESSED = EFI_RIGHT_CONTROL_PRESSED | EFI_LEFT_CONTROL_PRESSED;
inline constexpr uint32_t ANY_ALT_PRESSED = EFI_RIGHT_ALT_PRESSED | EFI_LEFT_ALT_PRESSED;
inline constexpr uint32_t ANY_LOGO_PRESSED = EFI_RIGHT_LOGO_PRESSED | EFI_LEFT_LOGO_PRESSED;

inline constexpr uint8_t EFI_TOGGLE_STATE_VALID = 0x80;
inline constexpr uint8_t EFI_KEY_STATE_EXPOSED = 0x40;
inline constexpr uint8_t EFI_SCROLL_LOCK_ACTIVE = 0x01;
inline constexpr uint8_t EFI_NUM_LOCK_ACTIVE = 0x02;
inline constexpr uint8_t EFI_CAPS_LOCK_ACTIVE = 0x04;

struct EFI_INPUT_KEY {
    uint16_t ScanCode;
    char16_t UnicodeChar;
};

struct EFI_KEY_STATE {
    uint32_t KeyShiftState;
    uint8_t KeyToggleState;
};

struct EFI_KEY_DATA {
    EFI_INPUT_KEY Key;
    EFI_KEY_STATE KeyState;
};
static_assert(sizeof(EFI_KEY_DATA) == 12);

struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL {
    static constexpr EFI_GUID GUID = "387477C1-69C7-11D2-8E39-00A0C969723B"_guid;
    using Self = EFI_SIMPLE_TEXT_INPUT_PROTOCOL;

    EFI_STATUS(EFIAPI* Reset)(Self*, BOOLEAN extendedVerification);
    EFI_STATUS(EFIAPI* ReadKeyStroke)(Self*, EFI_INPUT_KEY*);
    EFI_EVENT WaitForKey;
};

using EFI_KEY_NOTIFY_FUNCTION = EFI_STATUS(EFIAPI*)(EFI_KEY_DATA*);

struct EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL {
    static constexpr EFI_GUID GUID = "DD9E7534-7762-4698-8C14-F58517A625AA"_guid;
    using Self = EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL;

    EFI_STATUS(EFIAPI* Reset)(Self*, BOOLEAN extendedVerification);
    EFI_STATUS(EFIAPI* ReadKeyStrokeEx)(Self*, EFI_KEY_DATA*);
    EFI_EVENT WaitForKeyEx;
    EFI_STATUS(EFIAPI* SetState)(Self*, uint8_t* toggleState);
    EFI_STATUS(EFIAPI* RegisterKeyNotify)(Self*, EFI_KEY_DATA*, EFI_KEY_NOTIFY_FUNCTION, void** registration);
    EFI_STATUS(EFIAPI* UnregisterKeyNotify)(Self*, void* registration);
};

enum : uint8_t {
    EFI_BLACK,
    EFI_BLUE,
    EFI_GREEN,
    EFI_CYAN,
    EFI_RED,
    EFI_MAGENTA,
    EFI_BROWN,
    EFI_LIGHTGRAY,
    EFI_DARKGRAY,
    EFI_LIGHTBLUE,
    EFI_LIGHTGREEN,
    EFI_LIGHTCYAN,
    EFI_LIGHTRED,
    EFI_LIGHTMAGENTA,
    EFI_YELLOW,
    EFI_WHITE,
};

inline constexpr uint8_t EFI_BRIGHT = 0x08;

constexpr uint8_t EFI_TEXT_ATTR(uint8_t foreground, uint8_t background) {
    return static_cast<uint8_t>(foreground | background << 4);
}

struct EFI_SIMPLE_TEXT_OUTPUT_MODE {
    int32_t MaxMode;
    int32_t Mode;
    int32_t Attribute;
    int32_t CursorColumn;
    int32_t CursorRow;
    BOOLEAN CursorVisible;
};

struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
    static constexpr EFI_GUID GUID = "387477C2-69C7-11D2-8E39-00A0C969723B"_guid;
    using Self = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

    EFI_STATUS(EFIAPI* Reset)(Self*, BOOLEAN extendedVerification);
    EFI_STATUS(EFIAPI* OutputString)(Self*, const char16_t* text);
    EFI_STATUS(EFIAPI* TestString)(Self*, const char16_t* text);
    EFI_STATUS(EFIAPI* QueryMode)(Self*, size_t mode, size_t* columns, size_t* rows);
    EFI_STATUS(EFIAPI* SetMode)(Self*, size_t mode);
    EFI_STATUS(EFIAPI* SetAttribute)(Self*, size_t attribute);
    EFI_STATUS(EFIAPI* ClearScreen)(Self*);
    EFI_STATUS(EFIAPI* SetCursorPosition)(Self*, size_t column, size_t row);
    EFI_STATUS(EFIAPI* EnableCursor)(Self*, BOOLEAN visible);
    EFI_SIMPLE_TEXT_OUTPUT_MODE* Mode;
};

struct EFI_SIMPLE_POINTER_STATE {
    int32_t RelativeMovementX;
    int32_t RelativeMovementY;
    int32_t RelativeMovementZ;
    BOOLEAN LeftButton;
    BOOLEAN RightButton;
};

struct EFI_SIMPLE_POINTER_PROTOCOL {
    static constexpr EFI_GUID GUID = "31878C87-0B75-11D5-9A4F-0090273FC14D"_guid;
    using Self = EFI_SIMPLE_POINTER_PROTOCOL;

    EFI_STATUS(EFIAPI* Reset)(Self*, BOOLEAN extendedVerification);
    EFI_STATUS(EFIAPI* GetState)(Self*, EFI_SIMPLE_POINTER_STATE*);
    EFI_EVENT WaitForInput;
    void* Mode;
};

inline constexpr EFI_GUID EFI_ABSOLUTE_POINTER_PROTOCOL_GUID = "8D59D32B-C655-4AE9-9B15-F25904992A43"_guid;
