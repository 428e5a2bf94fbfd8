#pragma once

#include "platform/pool.h"

// The open records, with any of those attributes, of all the protocols on `handle`.
PoolArray<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> GetHandleOpeners(EFI_HANDLE handle, uint32_t attributes);

// The English name that a driver of `controller` gives it or, when `child` is not null, that child of it. The text
// stays the driver's; null when no driver has one.
const char16_t* GetControllerNameFromDriver(EFI_HANDLE controller, EFI_HANDLE child = nullptr);

/// The name that the device's own driver gives it, else the one that the driver of its bus does; or null.
const char16_t* GetDeviceName(EFI_HANDLE device);
