#pragma once

#include "platform/uefi/types.h"

namespace board {

// Reports the health of the hardware monitor and its two parts. On a new board the temperature sensors want to be
// repaired, which calibrates them, and the intrusion switch wants to be configured.
EFI_STATUS InstallMonitorHealth();

} // namespace board
