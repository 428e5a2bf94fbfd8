#pragma once

#include "platform/uefi/types.h"

#include <cstddef>

// Optional protocols through which a board takes part in POST.

// Called at every poll of the POST keys, for keys that the console does not deliver.
struct BOARD_KEY_POLL_PROTOCOL {
    static constexpr EFI_GUID GUID = "C7D5F90C-142D-4378-9CEA-50999C883913"_guid;

    EFI_STATUS(EFIAPI* Poll)(BOARD_KEY_POLL_PROTOCOL* self, size_t zero);
};

struct PASSWORD_POLICY_PROTOCOL {
    static constexpr EFI_GUID GUID = "0302CB4F-AF05-4A16-99A9-31ADCF870890"_guid;

    uint8_t SkipBootPassword;
    uint8_t Reserved[68];
    uint8_t ForceBootPassword;
};
static_assert(offsetof(PASSWORD_POLICY_PROTOCOL, ForceBootPassword) == 69);

// "CheckUserPSW", one byte: nonzero asks for the boot password whatever the policy says.
inline constexpr EFI_GUID CHECK_USER_PASSWORD_VARIABLE_GUID = "EF08280A-BC68-491B-AB3B-592562DAE583"_guid;

// A reset that a driver has put off until the logo is up.
struct RESET_REQUEST_PROTOCOL {
    static constexpr EFI_GUID GUID = "6CECD5BB-28B5-479A-9532-699B9A0912DE"_guid;

    uint8_t Pending;
    uint8_t ResetType;
};

struct BOARD_REGISTER_PROTOCOL {
    static constexpr EFI_GUID GUID = "9851740C-22E0-440D-9090-EF2D71C251C9"_guid;

    void* Reserved;
    EFI_STATUS(EFIAPI* Read)(BOARD_REGISTER_PROTOCOL* self, uint16_t address, uint8_t* value);
};

// Its low four bits are the memory type.
inline constexpr uint16_t BOARD_REGISTER_MEMORY_TYPE = 0x83B0;
