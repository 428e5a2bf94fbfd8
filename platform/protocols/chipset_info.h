// Where the board's chipset and PCI configuration space are.
#pragma once

#include "platform/uefi/types.h"

// The memory-mapped address of a configuration register.
constexpr uint64_t PciConfigAddress(uint64_t bus, uint64_t device, uint64_t function, uint64_t offset) {
    constexpr uint64_t CONFIGURATION_SPACE = 0xF8000000;
    return CONFIGURATION_SPACE + (bus << 20 | device << 15 | function << 12 | offset);
}

// The window onto the processor's system management network, where each memory channel has a block of registers.
inline constexpr uint64_t SMN_INDEX_REGISTER = PciConfigAddress(0, 0, 0, 0xB8);
inline constexpr uint64_t SMN_DATA_REGISTER = PciConfigAddress(0, 0, 0, 0xBC);
inline constexpr uint32_t UMC_CHANNEL_BASES[] = {0x50000, 0x150000};

struct [[gnu::packed]] CHIPSET_SATA_RECORD {
    uint8_t Unused0[28];
    uint8_t RootPort; // the index of the port that the chipset hangs on; 255 for none
    uint8_t Unused29[8];
    uint32_t ChipsetId; // the PCI vendor in the low half, the device in the high
};
static_assert(offsetof(CHIPSET_SATA_RECORD, ChipsetId) == 37);

struct CHIPSET_SATA_INFO_PROTOCOL {
    static constexpr EFI_GUID GUID = "DB4A79AC-5BBB-4625-A69E-FEBF9D6D95EB"_guid;

    void* Unused[3];
    const CHIPSET_SATA_RECORD* Record;
};
