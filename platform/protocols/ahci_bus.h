#pragma once

#include "platform/uefi/types.h"

// Words of the IDENTIFY data.
inline constexpr size_t IDENTIFY_SATA_CAPABILITIES = 76;
inline constexpr size_t IDENTIFY_SATA_FEATURES_SUPPORTED = 78;
inline constexpr size_t IDENTIFY_SATA_FEATURES_ENABLED = 79;
inline constexpr size_t IDENTIFY_SECURITY_STATUS = 128; // HDD_SECURITY_STATUS bits

inline constexpr uint16_t IDENTIFY_NOT_REPORTED = 0xFFFF;
inline constexpr uint16_t SATA_SETTINGS_PRESERVATION_BIT = 0x40;

struct AHCI_DEVICE {
    AHCI_DEVICE* Next;
    uint16_t Identify[256];
};

struct ATA_COMMAND {
    uint8_t Command;
    uint8_t Features;
    uint8_t SectorCount;

    bool operator==(const ATA_COMMAND&) const = default;
};

// SET FEATURES, "disable a SATA feature", Software Settings Preservation.
inline constexpr ATA_COMMAND ATA_DISABLE_SETTINGS_PRESERVATION{.Command = 0xEF, .Features = 0x90, .SectorCount = 6};

// One instance for each AHCI controller.
struct AHCI_BUS_PROTOCOL {
    static constexpr EFI_GUID GUID = "B2FA4764-3B6E-43D3-91DF-87D15A3E5668"_guid;

    AHCI_DEVICE* FirstDevice;
    // Sends a command that carries no data.
    EFI_STATUS(EFIAPI* SendCommand)(AHCI_DEVICE* device, const ATA_COMMAND* command);
};
