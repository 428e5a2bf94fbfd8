// The flash protocol over a stand-in for the part, which is memory: the guest's own firmware is never written.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/types.h"

namespace board {

// Both the board and the flash driver of an update image install it.
EFI_STATUS InstallFlashProtocol();

// The firmware that was written last.
ByteSpan FlashPartContents();

} // namespace board
