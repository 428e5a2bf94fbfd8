// The hand-off blocks that the early boot phase left behind.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID EFI_HOB_LIST_GUID = "7739F24C-93D7-11D4-9A3A-0090273FC14D"_guid;

inline constexpr uint16_t EFI_HOB_TYPE_HANDOFF = 0x0001;
inline constexpr uint16_t EFI_HOB_TYPE_GUID_EXTENSION = 0x0004;
inline constexpr uint16_t EFI_HOB_TYPE_UEFI_CAPSULE = 0x000B;
inline constexpr uint16_t EFI_HOB_TYPE_END_OF_HOB_LIST = 0xFFFF;

inline constexpr uint32_t BOOT_WITH_FULL_CONFIGURATION = 0x00;
inline constexpr uint32_t BOOT_ON_S4_RESUME = 0x05;
inline constexpr uint32_t BOOT_ON_FLASH_UPDATE = 0x12;
inline constexpr uint32_t BOOT_IN_RECOVERY_MODE = 0x20;

struct EFI_HOB_GENERIC_HEADER {
    uint16_t HobType;
    uint16_t HobLength;
    uint32_t Reserved;
};

struct EFI_HOB_HANDOFF_INFO_TABLE {
    EFI_HOB_GENERIC_HEADER Header;
    uint32_t Version;
    uint32_t BootMode;
    EFI_PHYSICAL_ADDRESS MemoryBounds[5];
};
static_assert(sizeof(EFI_HOB_HANDOFF_INFO_TABLE) == 56);

// The block's own data follows.
struct EFI_HOB_GUID_TYPE {
    EFI_HOB_GENERIC_HEADER Header;
    EFI_GUID Name;
};
static_assert(sizeof(EFI_HOB_GUID_TYPE) == 24);

struct EFI_HOB_UEFI_CAPSULE {
    EFI_HOB_GENERIC_HEADER Header;
    EFI_PHYSICAL_ADDRESS BaseAddress;
    uint64_t Length;
};
static_assert(sizeof(EFI_HOB_UEFI_CAPSULE) == 24);

// The first block of that type behind `after`, or in the whole list when `after` is null; null when there is none.
const EFI_HOB_GENERIC_HEADER* FindHob(uint16_t type, const EFI_HOB_GENERIC_HEADER* after = nullptr);

// BOOT_WITH_FULL_CONFIGURATION when the firmware has no list.
uint32_t GetBootMode();
