// The way from the front end into the flash updater.
#pragma once

#include "platform/uefi/types.h"

// Shows the updater and returns; its pages then run in the main loop. The status is that of clearing the request that
// may have started it, which does not keep the updater from running.
EFI_STATUS FlashUpdaterMain();
