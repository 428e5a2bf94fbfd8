#pragma once

#include "platform/uefi/types.h"

namespace board {

// Installs the driver of the emulator's USB tablet and starts it on a tablet that is plugged in already.
EFI_STATUS InstallUsbTabletDriver();

} // namespace board
