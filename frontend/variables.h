#pragma once

#include "platform/uefi/types.h"

// The vendor of the variables that the front end keeps for itself.
inline constexpr EFI_GUID FRONT_END_VARIABLE_GUID = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid;

// The vendor of "EnterWyxUpdate", one byte that asks for the flash updater at the next start of setup.
inline constexpr EFI_GUID UPDATE_REQUEST_VARIABLE_GUID = "96569704-FCF8-4D11-9972-95C0E1FF65B7"_guid;
inline constexpr char16_t UPDATE_REQUEST_VARIABLE_NAME[] = u"EnterWyxUpdate";
