#pragma once

#include "platform/uefi/device_path.h"

// Asks the driver of a boot device to repair it. Succeeds only when the device is healthy afterwards.
EFI_STATUS RepairBootDeviceHealth(const EFI_DEVICE_PATH_PROTOCOL* path);
