#pragma once

#include "platform/pool.h"
#include "platform/uefi/device_path.h"

#include <span>

inline constexpr uint16_t SATA_PORT_M2 = 6;
inline constexpr uint16_t SATA_PORT_UNKNOWN = 255;

// The connector of this board that a disk is plugged into, counted from 0.
uint16_t GetSataPortIndex(EFI_HANDLE disk);

// Writes the name that the disk's driver gives it and returns its length, 0 when there is none.
size_t GetDriveModelName(EFI_HANDLE disk, std::span<char16_t> name);

// The description followed by the connector and model of the drive that a short-form hard-drive path names.
PoolString AppendDriveLocation(const EFI_DEVICE_PATH_PROTOCOL* path, const char16_t* description);

// Handler of HOOK_SETUP_ENTRY_CHECK: appends the location to every hard-drive option, once.
void RenameDriveBootOptions();
