// The chipset's SATA controller. The machine below the board has its drives elsewhere, so each of them is presented
// once more at the place where this board's wiring has it.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// The drives appear when setup is entered.
EFI_STATUS InstallChipsetSata();

} // namespace board
