#pragma once

#include "core/boot/boot_options.h"

// Before a boot the chosen order is written into the legacy BIOS's table, which boots by those priorities.

// Numbers the devices of the legacy options in `order`, or of `option` alone when the order is empty.
EFI_STATUS SetBbsPriorities(const BOOT_OPTION_ENTRY& option, std::span<const uint16_t> order);

// Puts one device of an option first, and all others behind it in boot order.
EFI_STATUS MoveBbsDeviceFirst(const BOOT_OPTION_ENTRY& option, size_t deviceIndex);
