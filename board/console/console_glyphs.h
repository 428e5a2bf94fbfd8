// The text console's glyphs for the translations' CJK characters and other letters that the stock font lacks.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// Adds the board's simple font package (a firmware file rendered from the translations at build time) to the HII
// database, in which the console looks up each character that it draws.
EFI_STATUS InstallConsoleGlyphs();

} // namespace board
