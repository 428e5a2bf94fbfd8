#pragma once

#include "platform/uefi/types.h"

namespace board {

// Offers the console's extended text input as key-code input, and sets NumLock as the settings ask.
EFI_STATUS InstallKeyCodeInput();

} // namespace board
