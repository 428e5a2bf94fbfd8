// Firmware volumes, their files and the files' sections.
#pragma once

#include "platform/uefi/types.h"

inline constexpr uint8_t EFI_FV_FILETYPE_ALL = 0x00;
inline constexpr uint8_t EFI_FV_FILETYPE_RAW = 0x01;
inline constexpr uint8_t EFI_FV_FILETYPE_FREEFORM = 0x02;
inline constexpr uint8_t EFI_FV_FILETYPE_DRIVER = 0x07;
inline constexpr uint8_t EFI_FV_FILETYPE_APPLICATION = 0x09;
inline constexpr uint8_t EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE = 0x0B;
inline constexpr uint8_t EFI_FV_FILETYPE_FFS_PAD = 0xF0;

inline constexpr uint8_t EFI_SECTION_ALL = 0x00;
inline constexpr uint8_t EFI_SECTION_COMPRESSION = 0x01;
inline constexpr uint8_t EFI_SECTION_GUID_DEFINED = 0x02;
inline constexpr uint8_t EFI_SECTION_PE32 = 0x10;
inline constexpr uint8_t EFI_SECTION_DXE_DEPEX = 0x13;
inline constexpr uint8_t EFI_SECTION_USER_INTERFACE = 0x15;
inline constexpr uint8_t EFI_SECTION_FIRMWARE_VOLUME_IMAGE = 0x17;
inline constexpr uint8_t EFI_SECTION_FREEFORM_SUBTYPE_GUID = 0x18;
inline constexpr uint8_t EFI_SECTION_RAW = 0x19;

inline constexpr uint32_t EFI_FVH_SIGNATURE = 0x4856465F; // "_FVH"
inline constexpr size_t FIRMWARE_FILE_ALIGNMENT = 8;
inline constexpr size_t FIRMWARE_SECTION_ALIGNMENT = 4;

// The block map follows, up to `HeaderLength`.
struct [[gnu::packed]] EFI_FIRMWARE_VOLUME_HEADER {
    uint8_t ZeroVector[16];
    EFI_GUID FileSystemGuid;
    uint64_t FvLength;
    uint32_t Signature;
    uint32_t Attributes;
    uint16_t HeaderLength;
    uint16_t Checksum;
    uint16_t ExtHeaderOffset;
    uint8_t Reserved;
    uint8_t Revision;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME_HEADER) == 56);

struct [[gnu::packed]] EFI_FFS_FILE_HEADER {
    EFI_GUID Name;
    uint16_t IntegrityCheck;
    uint8_t Type;
    uint8_t Attributes;
    uint32_t Size : 24;
    uint32_t State : 8;
};
static_assert(sizeof(EFI_FFS_FILE_HEADER) == 24);

struct [[gnu::packed]] EFI_COMMON_SECTION_HEADER {
    uint32_t Size : 24;
    uint32_t Type : 8;
};
static_assert(sizeof(EFI_COMMON_SECTION_HEADER) == 4);

struct EFI_FIRMWARE_VOLUME2_PROTOCOL {
    static constexpr EFI_GUID GUID = "220E73B6-6BDB-4413-8405-B974B108619A"_guid;
    using Self = EFI_FIRMWARE_VOLUME2_PROTOCOL;

    void* GetVolumeAttributes;
    void* SetVolumeAttributes;
    // A null `buffer` asks for the size and type only; a null `*buffer` asks for a new pool buffer.
    EFI_STATUS(EFIAPI* ReadFile)
    (Self*, const EFI_GUID* name, void** buffer, size_t* size, uint8_t* type, uint32_t* attributes,
     uint32_t* authenticationStatus);
    // A null `*buffer` asks for a new pool buffer.
    EFI_STATUS(EFIAPI* ReadSection)
    (Self*, const EFI_GUID* name, uint8_t sectionType, size_t instance, void** buffer, size_t* size,
     uint32_t* authenticationStatus);
    void* WriteFile;
    EFI_STATUS(EFIAPI* GetNextFile)
    (Self*, void* key, uint8_t* type, EFI_GUID* name, uint32_t* attributes, size_t* size);
    uint32_t KeySize;
    EFI_HANDLE ParentHandle;
    void* GetInfo;
    void* SetInfo;
};

// The configuration table through which a volume is handed to the dispatcher.
struct EFI_DXE_SERVICES {
    static constexpr EFI_GUID GUID = "05AD34BA-6F02-4214-952E-4DA0398E2BB9"_guid;

    EFI_TABLE_HEADER Hdr;
    void* MemoryAndIoSpaceServices[13];
    EFI_STATUS(EFIAPI* Dispatch)();
    void* Schedule;
    void* Trust;
    EFI_STATUS(EFIAPI* ProcessFirmwareVolume)(const void* volume, size_t size, EFI_HANDLE* handle);
};
