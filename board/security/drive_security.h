// The ATA security feature, which the emulated disks lack. What a disk would remember is kept in a variable, and while
// it is locked no other driver gets at its blocks.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// Gives the feature to every SATA disk, and lists the disks on an AHCI bus.
EFI_STATUS InstallDriveSecurity();

} // namespace board
