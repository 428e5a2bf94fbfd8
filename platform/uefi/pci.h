// PCI functions and root bridges, as far as configuration space goes.
#pragma once

#include "platform/uefi/types.h"

enum EFI_PCI_WIDTH : uint32_t { EfiPciWidthUint8, EfiPciWidthUint16, EfiPciWidthUint32, EfiPciWidthUint64 };

struct EFI_PCI_IO_PROTOCOL {
    static constexpr EFI_GUID GUID = "4CF5B200-68B8-4CA5-9EEC-B23E3F50029A"_guid;
    using Self = EFI_PCI_IO_PROTOCOL;

    void* PollMem;
    void* PollIo;
    void* Mem[2];
    void* Io[2];
    struct {
        EFI_STATUS(EFIAPI* Read)(Self*, EFI_PCI_WIDTH, uint32_t offset, size_t count, void* buffer);
        EFI_STATUS(EFIAPI* Write)(Self*, EFI_PCI_WIDTH, uint32_t offset, size_t count, const void* buffer);
    } Pci;
    void* CopyMem;
    void* Map;
    void* Unmap;
    void* AllocateBuffer;
    void* FreeBuffer;
    void* Flush;
    EFI_STATUS(EFIAPI* GetLocation)(Self*, size_t* segment, size_t* bus, size_t* device, size_t* function);
};

// The address of a configuration register as the root bridge takes it.
constexpr uint64_t EFI_PCI_ADDRESS(uint64_t bus, uint64_t device, uint64_t function, uint64_t offset) {
    return bus << 24 | device << 16 | function << 8 | offset;
}

struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL {
    static constexpr EFI_GUID GUID = "2F707EBB-4A1A-11D4-9A38-0090273FC14D"_guid;
    using Self = EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL;

    EFI_HANDLE ParentHandle;
    void* PollMem;
    void* PollIo;
    void* Mem[2];
    void* Io[2];
    struct {
        EFI_STATUS(EFIAPI* Read)(Self*, EFI_PCI_WIDTH, uint64_t address, size_t count, void* buffer);
        EFI_STATUS(EFIAPI* Write)(Self*, EFI_PCI_WIDTH, uint64_t address, size_t count, const void* buffer);
    } Pci;
};
