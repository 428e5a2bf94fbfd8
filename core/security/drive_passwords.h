#pragma once

#include "platform/protocols/hdd_security.h"

struct SETUP_CONTROL_RECORD;

// The drive that the setup page shows.
extern uint16_t gCurrentSecurityDrive;

// Handler of HOOK_POST_PASSWORD_CHECK: locked drives are asked for whenever their driver is ready. Always false.
bool RegisterDriveSecurityNotify();

// Freezes the drives' security state before a boot. No drive is prompted for afterwards.
void EFIAPI CheckDriveFreezeState();

// Makes a drive the current one and fills the record's state words for it.
void ReadHddSecurityState(DRIVE_SECURITY_RECORD& record, uint16_t drive);

// The same for the stored "IDESecDev". Returns the id of the drive's display name, 0 when there is no such drive.
EFI_STRING_ID RefreshIdeSecDevEntry(uint16_t drive);

// The same for the cached value and the current drive.
void RefreshHddSecurityVariable();

enum class HddUnlockMode {
    Query,  // only tell whether the question has a password to ask for
    Unlock, // try the typed password
};

// EFI_UNSUPPORTED when there is no such password or the typed one is wrong.
EFI_STATUS UnlockHddFromControl(const SETUP_CONTROL_RECORD& control, const char16_t* password, HddUnlockMode mode);

// Sets or, when empty, clears the current drive's password; EFI_DEVICE_ERROR when the drive refuses. Only
// EFI_UNSUPPORTED means that the control is no drive password and that its text may be stored as a setting.
EFI_STATUS SetHddPasswordFromControl(const SETUP_CONTROL_RECORD& control, const char16_t* password);
