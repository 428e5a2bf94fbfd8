#pragma once

#include "platform/uefi/types.h"

namespace board {

// Serves the GUI's image set from the picture-set file in the firmware volume.
EFI_STATUS InstallImageResource();

} // namespace board
