#pragma once

// HOOK_BEFORE_LEGACY_BOOT
void ClearLegacyRegion();

// HOOK_AFTER_LEGACY_BOOT
void DeleteLastBootVariable();
void RetryLegacyGroupDevices();

// HOOK_BEFORE_EFI_BOOT
void PublishTablesForLoader();
void CallBootNotifyBefore();
void LaunchVendorOsLoader();

// HOOK_AFTER_EFI_BOOT
void CallBootNotifyAfter();
