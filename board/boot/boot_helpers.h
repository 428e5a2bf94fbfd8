// The small services through which the board takes part in a boot.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// An operating system asks for one start of its recovery loader by storing the name of that loader's folder here.
inline constexpr char16_t RECOVERY_REQUEST_NAME[] = u"RecoveryFolder";
inline constexpr EFI_GUID RECOVERY_REQUEST_GUID = "D1A47C08-3E96-4B25-8F70-59C2B6E1A3D4"_guid;

// The reset request, the recovery loader's assistant, the boot notifications and the legacy region with its registers.
EFI_STATUS InstallBootHelpers();

} // namespace board
