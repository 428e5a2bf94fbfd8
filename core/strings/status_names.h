// The name of a status as a message shows it to the user, in the language shown. The debug log names statuses in
// English, through the formatter's "%r" alone.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/types.h"

// The status's name in the language shown, else its English name or number. Null when there is no memory. A message
// passes it to "%r" in place of the status.
PoolString GetStatusText(EFI_STATUS status);
