// The memory controller and the voltage regulators. They run with the tuning that was stored when the machine started.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// Serves the two channels' timing registers and reports the memory type. The settings must exist by then.
EFI_STATUS InstallMemoryController();

// Installs a provider for each of the nine supplies.
EFI_STATUS InstallVoltageProviders();

} // namespace board
