#pragma once

#include "platform/uefi/services.h"

// Carries the protocols that the driver installs.
extern EFI_HANDLE gPostScreenHandle;

// Brings the engine up and installs its protocols. When it fails, nothing that points into the image is left behind.
EFI_STATUS SetupDriverEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable);

// Closes the forms, drops the current values and the loaded formsets, and resets the console. Returns `status`.
EFI_STATUS ShutdownSetupEngine(EFI_STATUS status);
