#pragma once

#include "platform/pool.h"
#include "platform/protocols/legacy_bios.h"

#include <span>

// " (476940MB) " for a path to an ATA, SATA or USB drive with a medium; otherwise null.
PoolString GetDriveSizeSuffix(const EFI_DEVICE_PATH_PROTOCOL* path);

// The disk that holds a partition; any other handle is returned as it is.
EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE blockIoHandle);

// Null when the path has none.
const EFI_DEVICE_PATH_PROTOCOL* LastMessagingNode(const EFI_DEVICE_PATH_PROTOCOL* path);

// Names a legacy device by the last messaging node of its path; null when that says nothing.
PoolString DeviceNameFromPath(EFI_HANDLE device, uint16_t bbsIndex, std::span<const HDD_INFO> channels);

// A compact text form of a path, such as "PCI(1F|2)\ATA(Sec,Sl)\".
PoolString DevicePathToOptionText(const EFI_DEVICE_PATH_PROTOCOL* path);
