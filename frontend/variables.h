#pragma once

#include "platform/uefi/types.h"

// The vendor of the variables that the front end keeps for itself.
inline constexpr EFI_GUID FRONT_END_VARIABLE_GUID = "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid;
