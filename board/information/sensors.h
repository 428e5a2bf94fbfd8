#pragma once

#include "platform/uefi/types.h"

namespace board {

// Installs the hardware monitor of an idle machine: every reading drifts a little about its usual value, and the fans
// turn as fast as the fan controller drives them.
EFI_STATUS InstallSensors();

} // namespace board
