#pragma once

#include "platform/uefi/types.h"

#include <cstddef>

// What Ask returns, whatever the answer byte, when the user must go to setup.
inline constexpr EFI_STATUS CMOS_FAIL_ENTER_SETUP = 0x88000001;

// The board's knowledge of lost or refused settings, and its way of asking the user what to do about them.
struct CMOS_FAIL_STATE_PROTOCOL {
    static constexpr EFI_GUID GUID = "3EBBF3E6-455B-4526-8645-AE5DF327FBCD"_guid;

    uint8_t Reserved1;
    uint8_t SettingsLost;
    uint8_t SettingsFailed;
    // An answer of 1 enters setup.
    EFI_STATUS(EFIAPI* Ask)(uint8_t* answer);
    void* Reserved2[2];
    void(EFIAPI* Notify)();
};
static_assert(offsetof(CMOS_FAIL_STATE_PROTOCOL, Ask) == 8 && offsetof(CMOS_FAIL_STATE_PROTOCOL, Notify) == 32);

struct CMOS_FAIL_CHECK_PROTOCOL {
    static constexpr EFI_GUID GUID = "E9B69347-0A01-43BE-99C1-85C0E146D4E0"_guid;

    // EFI_SUCCESS lets the question be asked.
    EFI_STATUS(EFIAPI* Check)(CMOS_FAIL_STATE_PROTOCOL* state);
};

// "CMOSfailflag": two bytes, of which the second is 1 until the user has been asked.
inline constexpr EFI_GUID CMOS_FAIL_FLAG_VARIABLE_GUID = "C89DC9C7-5105-472C-A743-B1621E142B41"_guid;
