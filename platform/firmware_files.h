// Files in the firmware's volumes.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/firmware_volume.h"

// Reads the contents of the `instance`th section of that type in a file of one volume.
EFI_STATUS ReadVolumeSection(EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file, uint8_t sectionType,
                             size_t instance, PoolBytes& contents);

// Reads the first section of that type from the first volume that has it.
EFI_STATUS ReadFirmwareSection(const EFI_GUID& file, uint8_t sectionType, PoolBytes& contents);

// The handle of the first volume that holds the file, or null.
EFI_HANDLE FindVolumeWithFile(const EFI_GUID& file);
