// The global variables that the stock firmware treats as its own.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// Lets the setup driver write the variables that the stock firmware has locked, brings back the ones that it resets at
// every start, and announces the board's languages. Must run before anything reads a setting.
EFI_STATUS TakeOverStockVariables();

} // namespace board
