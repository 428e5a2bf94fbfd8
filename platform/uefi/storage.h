// File systems, block devices and drive identification.
#pragma once

#include "platform/uefi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;

inline constexpr uint64_t EFI_FILE_MODE_READ = 1;
inline constexpr uint64_t EFI_FILE_MODE_WRITE = 2;
inline constexpr uint64_t EFI_FILE_MODE_CREATE = 1ULL << 63;

inline constexpr uint64_t EFI_FILE_READ_ONLY = 0x01;
inline constexpr uint64_t EFI_FILE_HIDDEN = 0x02;
inline constexpr uint64_t EFI_FILE_SYSTEM = 0x04;
inline constexpr uint64_t EFI_FILE_DIRECTORY = 0x10;
inline constexpr uint64_t EFI_FILE_ARCHIVE = 0x20;

// `SetPosition` to this value goes to the end of the file.
inline constexpr uint64_t EFI_FILE_POSITION_END = ~0ULL;

struct EFI_FILE_PROTOCOL {
    using Self = EFI_FILE_PROTOCOL;

    uint64_t Revision;
    EFI_STATUS(EFIAPI* Open)(Self*, Self** opened, const char16_t* name, uint64_t mode, uint64_t attributes);
    EFI_STATUS(EFIAPI* Close)(Self*);
    EFI_STATUS(EFIAPI* Delete)(Self*);
    EFI_STATUS(EFIAPI* Read)(Self*, size_t* size, void* buffer);
    EFI_STATUS(EFIAPI* Write)(Self*, size_t* size, const void* buffer);
    EFI_STATUS(EFIAPI* GetPosition)(Self*, uint64_t* position);
    EFI_STATUS(EFIAPI* SetPosition)(Self*, uint64_t position);
    EFI_STATUS(EFIAPI* GetInfo)(Self*, const EFI_GUID* type, size_t* size, void* buffer);
    EFI_STATUS(EFIAPI* SetInfo)(Self*, const EFI_GUID* type, size_t size, const void* buffer);
    EFI_STATUS(EFIAPI* Flush)(Self*);
};

struct EFI_FILE_INFO {
    static constexpr EFI_GUID GUID = "09576E92-6D3F-11D2-8E39-00A0C969723B"_guid;

    uint64_t Size;
    uint64_t FileSize;
    uint64_t PhysicalSize;
    EFI_TIME CreateTime;
    EFI_TIME LastAccessTime;
    EFI_TIME ModificationTime;
    uint64_t Attribute;
    char16_t FileName[];
};
static_assert(offsetof(EFI_FILE_INFO, FileName) == 80);

struct EFI_FILE_SYSTEM_INFO {
    static constexpr EFI_GUID GUID = "09576E93-6D3F-11D2-8E39-00A0C969723B"_guid;

    uint64_t Size;
    BOOLEAN ReadOnly;
    uint64_t VolumeSize;
    uint64_t FreeSpace;
    uint32_t BlockSize;
    char16_t VolumeLabel[];
};
static_assert(offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel) == 36);

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
    static constexpr EFI_GUID GUID = "964E5B22-6459-11D2-8E39-00A0C969723B"_guid;

    uint64_t Revision;
    EFI_STATUS(EFIAPI* OpenVolume)(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL*, EFI_FILE_PROTOCOL** root);
};

struct EFI_BLOCK_IO_MEDIA {
    uint32_t MediaId;
    BOOLEAN RemovableMedia;
    BOOLEAN MediaPresent;
    BOOLEAN LogicalPartition;
    BOOLEAN ReadOnly;
    BOOLEAN WriteCaching;
    uint32_t BlockSize;
    uint32_t IoAlign;
    EFI_LBA LastBlock;
};
static_assert(sizeof(EFI_BLOCK_IO_MEDIA) == 32);

struct EFI_BLOCK_IO_PROTOCOL {
    static constexpr EFI_GUID GUID = "964E5B21-6459-11D2-8E39-00A0C969723B"_guid;
    using Self = EFI_BLOCK_IO_PROTOCOL;

    uint64_t Revision;
    EFI_BLOCK_IO_MEDIA* Media;
    EFI_STATUS(EFIAPI* Reset)(Self*, BOOLEAN extendedVerification);
    EFI_STATUS(EFIAPI* ReadBlocks)(Self*, uint32_t mediaId, EFI_LBA, size_t size, void* buffer);
    EFI_STATUS(EFIAPI* WriteBlocks)(Self*, uint32_t mediaId, EFI_LBA, size_t size, const void* buffer);
    EFI_STATUS(EFIAPI* FlushBlocks)(Self*);
};

struct EFI_DISK_IO_PROTOCOL {
    static constexpr EFI_GUID GUID = "CE345171-BA0B-11D2-8E4F-00A0C969723B"_guid;
    using Self = EFI_DISK_IO_PROTOCOL;

    uint64_t Revision;
    EFI_STATUS(EFIAPI* ReadDisk)(Self*, uint32_t mediaId, uint64_t offset, size_t size, void* buffer);
    EFI_STATUS(EFIAPI* WriteDisk)(Self*, uint32_t mediaId, uint64_t offset, size_t size, const void* buffer);
};

inline constexpr EFI_GUID EFI_DISK_INFO_IDE_INTERFACE_GUID = "5E948FE3-26D3-42B5-AF17-610287188DEC"_guid;
inline constexpr EFI_GUID EFI_DISK_INFO_AHCI_INTERFACE_GUID = "9E498932-4ABC-45AF-A34D-0247787BE7C6"_guid;

struct EFI_DISK_INFO_PROTOCOL {
    static constexpr EFI_GUID GUID = "D432A67F-14DC-484B-B3BB-3F0291849327"_guid;
    using Self = EFI_DISK_INFO_PROTOCOL;

    EFI_GUID Interface;
    EFI_STATUS(EFIAPI* Inquiry)(Self*, void* data, uint32_t* size);
    EFI_STATUS(EFIAPI* Identify)(Self*, void* data, uint32_t* size);
    EFI_STATUS(EFIAPI* SenseData)(Self*, void* data, uint32_t* size, uint8_t* count);
    EFI_STATUS(EFIAPI* WhichIde)(Self*, uint32_t* channel, uint32_t* device);
};

struct EFI_LOAD_FILE_PROTOCOL {
    static constexpr EFI_GUID GUID = "56EC3091-954C-11D2-8E3F-00A0C969723B"_guid;

    EFI_STATUS(EFIAPI* LoadFile)
    (EFI_LOAD_FILE_PROTOCOL*, const EFI_DEVICE_PATH_PROTOCOL* path, BOOLEAN bootPolicy, size_t* size, void* buffer);
};
