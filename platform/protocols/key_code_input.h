#pragma once

#include "platform/uefi/console.h"

struct KEY_CODE_RECORD {
    uint16_t ScanCode;
    char16_t UnicodeChar;
    uint32_t ShiftState; // EFI_SHIFT_STATE_VALID and the EFI_*_PRESSED bits
    uint8_t ToggleState;
    uint8_t DriverData[11];

    // A report of the modifiers alone, which counts as no key.
    constexpr bool IsPartial() const {
        return (ToggleState & EFI_KEY_STATE_EXPOSED) != 0 && ScanCode == 0 && UnicodeChar == 0;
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
