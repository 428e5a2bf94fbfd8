// The board's graphics and its monitor.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// Puts a 1024 x 768 monitor on the graphics device: that mode is listed first and set, the text console is laid out
// for it, and the EDID names it as native. A device without that mode is left as it is.
EFI_STATUS AttachDisplay();

} // namespace board
