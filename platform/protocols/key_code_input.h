#pragma once

#include "platform/uefi/types.h"

// Bits of a key's shift state. The names without a side cover both keys.
enum KEY_SHIFT_STATE : uint32_t {
    KEY_SHIFT_VALID = 0x80000000,
    KEY_SHIFT_SHIFT = 0x003,
    KEY_SHIFT_CONTROL = 0x00C,
    KEY_SHIFT_ALT = 0x030,
    KEY_SHIFT_LOGO = 0x0C0,
    KEY_SHIFT_MENU = 0x100,
    KEY_SHIFT_SYSTEM_REQUEST = 0x200,
};

inline constexpr uint8_t KEY_TOGGLE_PARTIAL = 0x40;

struct KEY_CODE_RECORD {
    uint16_t ScanCode;
    char16_t UnicodeChar;
    uint32_t ShiftState;
    uint8_t ToggleState;
    uint8_t DriverData[11];

    // A report of the modifiers alone, which counts as no key.
    constexpr bool IsPartial() const {
        return (ToggleState & KEY_TOGGLE_PARTIAL) != 0 && ScanCode == 0 && UnicodeChar == 0;
    }
};
static_assert(sizeof(KEY_CODE_RECORD) == 20);

// The console driver's keyboard, found on the console-in handle.
struct KEY_CODE_INPUT_PROTOCOL {
    static constexpr EFI_GUID GUID = "0ADFB62D-FF74-484C-8944-F85C4BEA87A8"_guid;

    EFI_STATUS(EFIAPI* Reset)(KEY_CODE_INPUT_PROTOCOL* self, BOOLEAN extendedVerification);
    // EFI_NOT_READY when no key waits.
    EFI_STATUS(EFIAPI* ReadKey)(KEY_CODE_INPUT_PROTOCOL* self, KEY_CODE_RECORD* key);
    EFI_EVENT WaitForKey;
};
