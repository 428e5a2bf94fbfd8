#pragma once

#include "platform/uefi/types.h"

// The road from POST to boot: waits out the time-out while polling the keys, then runs setup or boots. The outermost
// call returns only under BOOT_FLOW_HAND_OFF; a nested call runs setup and returns its status.
EFI_STATUS EFIAPI RunPostFlow();
