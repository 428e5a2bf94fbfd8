// The way from the front end into the flash updater.
#pragma once

#include "platform/uefi/types.h"

// Shows the updater and returns; its pages then run in the main loop.
EFI_STATUS FlashUpdaterMain();
