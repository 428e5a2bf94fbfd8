#pragma once

#include "platform/uefi/types.h"

namespace board {

// Text reaches the screen in either mode, since a loader prints without asking for text mode first.
EFI_STATUS InstallConsoleControl();

} // namespace board
