#pragma once

#include "platform/pool.h"

// The raw section of a firmware file, from the first volume that has it; EFI_NOT_FOUND when none has.
EFI_STATUS ReadFvRawSection(const EFI_GUID& file, PoolBytes& data);
