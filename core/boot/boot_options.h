#pragma once

#include "platform/load_option.h"
#include "platform/pool.h"
#include "platform/uefi/device_path.h"

#include <span>

// "BootManager" and "DisabledDevs".
inline constexpr EFI_GUID BOOT_MANAGER_VARIABLE_GUID = "B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"_guid;
inline constexpr EFI_GUID DRIVER_MANAGER_VARIABLE_GUID = "C0B4FB05-15E5-4588-9FE9-B3D39C067715"_guid;
inline constexpr EFI_GUID BOOT_NOW_COUNT_VARIABLE_GUID = "052E6EB0-F240-42C5-8309-45874545C6B4"_guid;

inline constexpr size_t LEGACY_DEVICE_NAME_LENGTH = 50;

struct LEGACY_DEVICE_ENTRY {
    uint16_t bbsIndex;
    char16_t name[LEGACY_DEVICE_NAME_LENGTH + 1];
};

// One Boot#### or Driver#### variable.
struct BOOT_OPTION_ENTRY {
    uint16_t number = 0;
    uint32_t attributes = 0;
    PoolString description; // as shown, which may be more than is stored
    PoolBytes filePathList; // starts with a well-formed device path
    PoolBytes optionalData;
    bool hasDriveLocation = false; // the description ends in one

    // Legacy options only: where their group starts in "LegacyDevOrder", and its devices.
    size_t groupOffset = 0;
    PoolArray<LEGACY_DEVICE_ENTRY> legacyDevices;

    const EFI_DEVICE_PATH_PROTOCOL* DevicePath() const;
    bool IsActive() const { return (attributes & LOAD_OPTION_ACTIVE) != 0; }
    bool IsHidden() const { return (attributes & LOAD_OPTION_HIDDEN) != 0; }
    bool IsLegacy() const;
    // The device type of a legacy option's BBS node.
    uint16_t BbsDeviceType() const;
};

// In the order in which the variable store lists them.
extern PoolArray<BOOT_OPTION_ENTRY> gBootOptions;
extern PoolArray<BOOT_OPTION_ENTRY> gDriverOptions;

// Numbers that no option has. In the engine's copies of the orders they stand for "disabled".
extern uint16_t gBootDisabledMarker;
extern uint16_t gDriverDisabledMarker;

// Reads all options and hot keys from storage, and normalises "BootOrder" and "DriverOrder".
EFI_STATUS EnumerateLoadOptions();

BOOT_OPTION_ENTRY* FindBootOption(uint16_t number);
BOOT_OPTION_ENTRY* FindDriverOption(uint16_t number);

// Fills everything but the number. EFI_VOLUME_CORRUPTED when the bytes do not hold what they claim.
EFI_STATUS ParseLoadOption(std::span<const uint8_t> value, BOOT_OPTION_ENTRY& option);

// Borrowed; null for a legacy option whose group cannot be read.
const char16_t* GetBootOptionName(const BOOT_OPTION_ENTRY& option);
