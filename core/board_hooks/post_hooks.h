#pragma once

#include "platform/uefi/types.h"

// HOOK_DRIVER_ENTRY
void InstallPostKeyProtocol();
// Undoes it when the entry fails.
void UninstallPostKeyProtocol();

// HOOK_SHOW_BOOT_LOGO, and for the second HOOK_POST_TEXT_SCREEN_DRAWN too
void ResetIfPending();
void SignalConsoleInReady();

// HOOK_POST_PASSWORD_CHECK: asks for the boot password unless the board's policy waives it.
bool CheckUserPasswordVariable();

// HOOK_BOOT_POPUP_SELECTION
void MarkBootPopupUsed();

// The memory type as the board reports it; 0 without the board's register protocol.
EFI_STATUS ReadPlatformRegisterNibble(uint8_t& value);
