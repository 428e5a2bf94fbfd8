#pragma once

#include "platform/device_paths.h"

// Boot options may name their device without saying where it is plugged in. These find it.

// The full path for one that starts with a hard-drive node; null for any other, or when no partition matches.
PoolDevicePath ExpandShortFormHdPath(const EFI_DEVICE_PATH_PROTOCOL* path);

// The file system, with a removable-media loader on it, of the device that a USB class or WWID path names; else null.
EFI_HANDLE FindUsbBootImage(const EFI_DEVICE_PATH_PROTOCOL* path);

// Loads a boot image. One that the platform refuses is unloaded again, so `image` is null after any failure.
EFI_STATUS LoadBootImage(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE& image);

constexpr bool IsImageRefused(EFI_STATUS status) {
    return status == EFI_SECURITY_VIOLATION || status == EFI_ACCESS_DENIED;
}
