#pragma once

#include "platform/uefi/types.h"

// What happens on the screen around a boot attempt.

// Should the image that starts next turn out to be a shell, it gets a clean console with a cursor.
void ArmConsoleResetNotify();
void DisarmConsoleResetNotify();

// Takes the screen back from an image that has returned.
void ResetScreenAfterImage(EFI_STATUS imageStatus);

// Both tell the user when Secure Boot was the reason, and otherwise do nothing.
void ShowBootFailureMessage(EFI_STATUS status);
void ShowLoadFailureMessage(EFI_STATUS status);
