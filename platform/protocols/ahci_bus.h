#pragma once

#include "platform/uefi/types.h"

struct AHCI_DEVICE {
    AHCI_DEVICE* Next;
    uint16_t Identify[256];
};

struct ATA_COMMAND {
    uint8_t Command;
    uint8_t Features;
    uint8_t SectorCount;
};

// One instance for each AHCI controller.
struct AHCI_BUS_PROTOCOL {
    static constexpr EFI_GUID GUID = "B2FA4764-3B6E-43D3-91DF-87D15A3E5668"_guid;

    AHCI_DEVICE* FirstDevice;
    // Sends a command that carries no data.
    EFI_STATUS(EFIAPI* SendCommand)(AHCI_DEVICE* device, const ATA_COMMAND* command);
};
