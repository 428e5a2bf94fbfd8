#pragma once

#include "platform/uefi/status_code.h"

// Status-code values of POST. Progress codes and error codes are numbered apart.
inline constexpr uint32_t POST_PROGRESS_READY_TO_BOOT = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1001;
inline constexpr uint32_t POST_PROGRESS_PASSWORD_PROMPT = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1006;

inline constexpr uint32_t POST_ERROR_INVALID_PASSWORD = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1001;
inline constexpr uint32_t POST_ERROR_BOOT_OPTION_NOT_LOADED = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1002;
inline constexpr uint32_t POST_ERROR_BOOT_OPTION_FAILED = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1003;
inline constexpr uint32_t POST_ERROR_DRIVE_LOCKED = EFI_SOFTWARE_DXE_BS_DRIVER | 0x1004;
