#pragma once

#include "platform/load_option.h"

#include <span>

inline constexpr EFI_GUID SHELL_FILE_GUID = "C57AD6B7-0515-40A8-9D21-551652854E37"_guid;

enum class ReportFailures { No, Yes };

// Every boot goes through here. Returns when the image or the legacy boot does.
EFI_STATUS LaunchBootDevicePath(const EFI_DEVICE_PATH_PROTOCOL* path, std::span<uint8_t> optionalData,
                                ReportFailures report);

// `order` is the rest of the boot order from this option on, which a legacy BIOS may fall back to.
EFI_STATUS BootByOptionNumber(uint16_t number, std::span<const uint16_t> order = {});

// Takes an entry number of boot_menu.h.
EFI_STATUS BootMenuEntry(uint16_t entry);

// Each tries one volume after the other until the file starts and returns success.
EFI_STATUS LaunchFvFile(const EFI_GUID& file);
EFI_STATUS LaunchFileFromAnyFs(const char16_t* filePath);
