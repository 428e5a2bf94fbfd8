#pragma once

#include "platform/uefi/device_path.h"
#include "platform/uefi/types.h"

#include <cstddef>

enum BBS_DEVICE_KIND : uint16_t {
    BBS_FLOPPY = 1,
    BBS_HARD_DISK = 2,
    BBS_CDROM = 3,
    BBS_USB = 5,
    BBS_EMBEDDED_NETWORK = 6,
    BBS_BEV = 0x80,
};

// Priorities that are not a place in the boot order.
enum BBS_PRIORITY : uint16_t {
    BBS_DO_NOT_BOOT_FROM = 0xFFFC,
    BBS_LOWEST_PRIORITY = 0xFFFD,
    BBS_UNPRIORITIZED_ENTRY = 0xFFFE,
    BBS_IGNORE_ENTRY = 0xFFFF,
};

struct [[gnu::packed]] BBS_TABLE {
    uint16_t BootPriority;
    uint32_t Bus;
    uint32_t Device;
    uint32_t Function;
    uint8_t Class;
    uint8_t SubClass;
    uint16_t ManufacturerStringOffset;
    uint16_t ManufacturerStringSegment;
    uint16_t DeviceType;
    uint16_t StatusFlags;
    uint16_t BootHandlerOffset;
    uint16_t BootHandlerSegment;
    uint16_t DescriptionOffset; // real-mode pointer to ASCII text
    uint16_t DescriptionSegment;
    uint32_t InitPerReserved;
    uint32_t AdditionalHandlers[4];
    uint8_t AssignedDriveNumber;
    uint32_t MoreHandlers[2];
    EFI_HANDLE DeviceHandle; // in the two vendor fields
};
static_assert(sizeof(BBS_TABLE) == 69 && offsetof(BBS_TABLE, AssignedDriveNumber) == 52);

// One IDE channel, with the IDENTIFY data of its master and its slave.
struct [[gnu::packed]] HDD_INFO {
    uint16_t Status;
    uint32_t Bus;
    uint32_t Device;
    uint32_t Function;
    uint16_t CommandBaseAddress;
    uint16_t ControlBaseAddress;
    uint16_t BusMasterAddress;
    uint8_t HddIrq;
    uint16_t IdentifyDrive[2][256];
};
static_assert(sizeof(HDD_INFO) == 1045);

// The compatibility support module, as far as the boot manager uses it.
struct EFI_LEGACY_BIOS_PROTOCOL {
    static constexpr EFI_GUID GUID = "DB9A1E3D-45CB-4ABB-853B-E5387FDB2E2D"_guid;

    void* Int86;
    void* FarCall86;
    void* CheckPciRom;
    void* InstallPciRom;
    EFI_STATUS(EFIAPI* LegacyBoot)
    (EFI_LEGACY_BIOS_PROTOCOL* self, const EFI_DEVICE_PATH_PROTOCOL* bbsPath, uint32_t optionsSize,
     const void* options);
    void* UpdateKeyboardLedStatus;
    EFI_STATUS(EFIAPI* GetBbsInfo)
    (EFI_LEGACY_BIOS_PROTOCOL* self, uint16_t* hddCount, HDD_INFO** hddInfo, uint16_t* bbsCount, BBS_TABLE** bbsTable);
};

// "LegacyDevOrder" is a run of groups: this head, then one word for each device. A word's low byte is an index into
// the BBS table; its high byte is 0xFF when the device is disabled.
inline constexpr char16_t LEGACY_DEV_ORDER_NAME[] = u"LegacyDevOrder";
inline constexpr EFI_GUID LEGACY_DEV_ORDER_GUID = "A56074DB-65FE-45F7-BD21-2D2BDD8E9652"_guid;

struct [[gnu::packed]] LEGACY_GROUP_HEADER {
    uint32_t DeviceType;
    uint16_t Length; // of this field and the device words
};
static_assert(sizeof(LEGACY_GROUP_HEADER) == 6);

// The node in the path of a block device that stands for an INT 13h drive.
struct [[gnu::packed]] LEGACY_DRIVE_DEVICE_PATH : DevicePathNode<LEGACY_DRIVE_DEVICE_PATH, BBS_DEVICE_PATH, 9> {
    uint8_t Bus;
    uint8_t Device;
    uint8_t Function;
    uint64_t DriveNumber;
};
static_assert(sizeof(LEGACY_DRIVE_DEVICE_PATH) == 15);
