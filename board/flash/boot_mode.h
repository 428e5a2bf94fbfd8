// A real board's early boot phase finds out that the firmware is damaged, or that a capsule waits in memory. Here a
// variable says so.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// Four bytes: the boot mode of the next start. It holds for one start.
inline constexpr char16_t BOOT_MODE_VARIABLE_NAME[] = u"BoardBootMode";
inline constexpr EFI_GUID BOOT_MODE_VARIABLE_GUID = "C4B1E6A8-3F57-4D92-8A0C-71D59E2B46F3"_guid;

// In the flash-update mode this file, from the first volume that has it, is handed over as the capsule.
inline constexpr char16_t CAPSULE_FILE[] = u"\\EFI\\UpdateCapsule\\Update.cap";

// Publishes a hand-off list with the mode that the variable asks for, if it does. The drives must be connected.
void ApplyRequestedBootMode();

} // namespace board
