#pragma once

#include "platform/uefi/types.h"

namespace board {

// Installs the on-screen keyboard protocol. The keyboard opens clear of the place that was clicked, and puts itself
// away as soon as someone types into that field on a real keyboard.
EFI_STATUS InstallOnScreenKeyboard();

} // namespace board
