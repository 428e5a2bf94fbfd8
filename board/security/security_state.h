#pragma once

#include "platform/uefi/types.h"

namespace board {

// A policy that never waives the boot password.
EFI_STATUS InstallPasswordPolicy();

// What the driver of a firmware TPM 2.0 would report.
EFI_STATUS InstallTpmState();

} // namespace board
