#pragma once

#include "platform/uefi/types.h"

namespace board {

// Installs the protocols that describe the processor, the memory modules and their profiles, and the clocks that the
// stored tuning settings give.
EFI_STATUS InstallSystemInformation();

} // namespace board
