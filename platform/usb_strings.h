#pragma once

#include "platform/pool.h"
#include "platform/uefi/usb.h"

// A string descriptor in the device's first language; null when it has none of that number.
PoolString ReadUsbString(EFI_USB_IO_PROTOCOL& usb, uint8_t stringId);
