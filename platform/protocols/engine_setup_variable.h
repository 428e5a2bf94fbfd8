#pragma once

#include "platform/uefi/types.h"

inline constexpr char16_t ENGINE_SETUP_VARIABLE_NAME[] = u"QOBRVSSetup";
inline constexpr EFI_GUID ENGINE_SETUP_VARIABLE_GUID = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"_guid;

inline constexpr size_t SETUP_PASSWORD_LENGTH = 20;

// Any other nonzero value shows the logo at its own size.
enum QUIET_BOOT_MODE : uint8_t {
    QUIET_BOOT_OFF = 0,
    QUIET_BOOT_LOGO = 1,
    QUIET_BOOT_SCALED_LOGO = 2,
};

// A password is upper-cased and either zero-filled or scrambled as a whole. All zeros is no password.
struct [[gnu::packed]] ENGINE_SETUP_VARIABLE {
    char16_t UserPassword[SETUP_PASSWORD_LENGTH];
    char16_t AdministratorPassword[SETUP_PASSWORD_LENGTH];
    QUIET_BOOT_MODE QuietBootMode;
};
static_assert(sizeof(ENGINE_SETUP_VARIABLE) == 81);

// "SystemAccess", one volatile byte: 1 while this boot runs at user level.
inline constexpr EFI_GUID SYSTEM_ACCESS_VARIABLE_GUID = "E770BB69-BCB4-4D04-9E97-23FF9456FEAC"_guid;
