#pragma once

#include "core/boot/boot_options.h"
#include "core/boot/legacy_groups.h"

// Names a device of the BBS table: by its own description, else by where it is and what it is, and with its size.
LEGACY_DEVICE_ENTRY DescribeLegacyDevice(uint16_t bbsIndex, const BbsInfo& bbs);
