#pragma once

#include "platform/firmware_files.h"

// The raw section of a firmware file, from the first volume that has it; EFI_NOT_FOUND when none has.
inline EFI_STATUS ReadFvRawSection(const EFI_GUID& file, PoolBytes& data) {
    return ReadFirmwareSection(file, EFI_SECTION_RAW, data);
}
