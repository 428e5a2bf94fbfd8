// Publishing ACPI tables, and the configuration tables that lead to the ACPI and SMBIOS data.
#pragma once

#include "platform/uefi/types.h"

inline constexpr EFI_GUID EFI_ACPI_10_TABLE_GUID = "EB9D2D30-2D88-11D3-9A16-0090273FC14D"_guid;
inline constexpr EFI_GUID EFI_ACPI_20_TABLE_GUID = "8868E871-E4F1-11D3-BC22-0080C73C8881"_guid;
inline constexpr EFI_GUID SMBIOS_TABLE_GUID = "EB9D2D31-2D88-11D3-9A16-0090273FC14D"_guid;
inline constexpr EFI_GUID SMBIOS3_TABLE_GUID = "F2FD1544-9794-4A2C-992E-E5BBCF20E394"_guid;

struct [[gnu::packed]] EFI_ACPI_DESCRIPTION_HEADER {
    uint32_t Signature;
    uint32_t Length;
    uint8_t Revision;
    uint8_t Checksum;
    char OemId[6];
    char OemTableId[8];
    uint32_t OemRevision;
    uint32_t CreatorId;
    uint32_t CreatorRevision;
};
static_assert(sizeof(EFI_ACPI_DESCRIPTION_HEADER) == 36);

struct EFI_ACPI_TABLE_PROTOCOL {
    static constexpr EFI_GUID GUID = "FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C"_guid;
    using Self = EFI_ACPI_TABLE_PROTOCOL;

    EFI_STATUS(EFIAPI* InstallAcpiTable)(Self*, const void* table, size_t size, size_t* key);
    EFI_STATUS(EFIAPI* UninstallAcpiTable)(Self*, size_t key);
};

// Lists the installed tables with the keys that uninstall them.
struct EFI_ACPI_SDT_PROTOCOL {
    static constexpr EFI_GUID GUID = "EB97088E-CFDF-49C6-BE4B-D906A5B20E86"_guid;

    uint32_t AcpiVersion;
    EFI_STATUS(EFIAPI* GetAcpiTable)(size_t index, EFI_ACPI_DESCRIPTION_HEADER** table, uint32_t* version, size_t* key);
};

constexpr uint32_t AcpiSignature(const char (&text)[5]) {
    return text[0] | text[1] << 8 | text[2] << 16 | text[3] << 24;
}
