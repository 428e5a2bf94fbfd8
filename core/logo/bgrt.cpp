#include "core/logo/bgrt.h"

#include "core/image/bmp_format.h"
#include "platform/protocol.h"

BGRT_TABLE* gBgrtTable = nullptr;
size_t gBgrtKey = 0;

namespace {

constexpr uint8_t STATUS_DISPLAYED = 1;
constexpr uint8_t IMAGE_TYPE_BMP = 0;

// Room for another driver to put a logo of its own into the same buffer.
constexpr size_t LOGO_BUFFER_SIZE = 4 << 20;

BGRT_TABLE gTable;
PoolBytes gLogoBmp;

PoolBytes CaptureLogoBmp(const ScreenRect& area) {
    const DecodedImage logo = ReadScreenArea(area);
    return logo.pixels.empty() ? PoolBytes{} : EncodeBmpImage(logo, LOGO_BUFFER_SIZE);
}

BGRT_TABLE BuildBgrt(const void* image, const ScreenRect& area) {
    return {
        .Header = {.Signature = AcpiSignature("BGRT"),
                   .Length = sizeof(BGRT_TABLE),
                   .Revision = 1,
                   .Checksum = 0,
                   .OemId = {'P', 'E', 'L', 'M', 'O', 'R'},
                   .OemTableId = "Q O B ",
                   .OemRevision = 1,
                   .CreatorId = AcpiSignature("QOB "),
                   .CreatorRevision = 1},
        .Version = 1,
        .Status = STATUS_DISPLAYED,
        .ImageType = IMAGE_TYPE_BMP,
        .ImageAddress = reinterpret_cast<uintptr_t>(image),
        .ImageOffsetX = static_cast<uint32_t>(area.x),
        .ImageOffsetY = static_cast<uint32_t>(area.y),
    };
}

void Publish(EFI_ACPI_TABLE_PROTOCOL& acpi) {
    gTable.Header.Checksum -= Sum8(AsBytes(gTable));
    if (EFI_ERROR(acpi.InstallAcpiTable(&acpi, &gTable, sizeof(gTable), &gBgrtKey))) {
        gLogoBmp.Reset();
    } else {
        gBgrtTable = &gTable;
    }
}

// Takes the installed table back and gives the protocol that held it; null when there was none or it has to stay.
EFI_ACPI_TABLE_PROTOCOL* Withdraw() {
    auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
    if (gBgrtTable == nullptr || acpi == nullptr || EFI_ERROR(acpi->UninstallAcpiTable(acpi, gBgrtKey))) {
        return nullptr;
    }
    gBgrtTable = nullptr;
    gBgrtKey = 0;
    return acpi;
}

} // namespace

void InstallBgrt(const ScreenRect& logoArea) {
    RemoveBgrt();
    auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
    if (acpi == nullptr || gBgrtTable != nullptr) {
        return;
    }
    gLogoBmp = CaptureLogoBmp(logoArea);
    if (!gLogoBmp.empty()) {
        gTable = BuildBgrt(gLogoBmp.data(), logoArea);
        Publish(*acpi);
    }
}

void InvalidateBgrt() {
    if (gTable.Status != STATUS_DISPLAYED) {
        return;
    }
    if (EFI_ACPI_TABLE_PROTOCOL* acpi = Withdraw()) {
        gTable.Status = 0;
        Publish(*acpi);
    }
}

void RemoveBgrt() {
    if (Withdraw() != nullptr) {
        gLogoBmp.Reset();
    }
}
