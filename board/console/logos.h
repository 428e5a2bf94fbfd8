// The board's part in the boot logo. The pictures themselves are firmware files; see board/logos/.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// Removes the stock firmware's boot graphics table, so that the setup driver's is the only one.
void WithdrawStockLogo();

// Adds the model's badge to a logo that is shown at its own size.
EFI_STATUS InstallBadge();

} // namespace board
