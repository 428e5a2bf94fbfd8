#include "board/console/logos.h"

#include "board/forms/board_forms.h"
#include "board/forms/live_forms.h"
#include "platform/firmware_files.h"
#include "platform/protocol.h"
#include "platform/protocols/boot_logo.h"
#include "platform/protocols/engine_setup_variable.h"
#include "platform/uefi/acpi.h"

namespace board {
namespace {

constexpr EFI_GUID BADGE_FILE_GUID = "3F8A61C7-D94E-4B20-9A75-C1E02B6D58F4"_guid;
constexpr int64_t BADGE_MARGIN = 24;

EFI_STATUS EFIAPI GetImage(EFI_OEM_BADGING_PROTOCOL*, uint32_t* instance, uint8_t** image, size_t* size,
                           IMAGE_ALIGNMENT* alignment, int64_t* x, int64_t* y) {
    // Beside the scaled logo a badge would be scaled to the same size.
    const bool scaled = CurrentSetting<EngineSetupVariable>().QuietBootMode == QUIET_BOOT_SCALED_LOGO;
    PoolBytes file;
    if (*instance != 0 || scaled || EFI_ERROR(ReadFirmwareSection(BADGE_FILE_GUID, EFI_SECTION_RAW, file)))
        return EFI_NOT_FOUND;
    ++*instance;
    *size = file.size();
    *image = file.Release();
    *alignment = IMAGE_ALIGN_TOP_RIGHT;
    *x = *y = BADGE_MARGIN;
    return EFI_SUCCESS;
}

EFI_OEM_BADGING_PROTOCOL gBadging{GetImage};

} // namespace

void WithdrawStockLogo() {
    const auto* list = LocateProtocol<EFI_ACPI_SDT_PROTOCOL>();
    auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
    if (list == nullptr || acpi == nullptr)
        return;
    EFI_ACPI_DESCRIPTION_HEADER* table = nullptr;
    uint32_t version = 0;
    size_t key = 0;
    for (size_t index = 0; !EFI_ERROR(list->GetAcpiTable(index, &table, &version, &key)); ++index) {
        if (table->Signature == AcpiSignature("BGRT")) {
            acpi->UninstallAcpiTable(acpi, key);
            return;
        }
    }
}

EFI_STATUS InstallBadge() {
    return InstallProtocolOnNewHandle(&gBadging);
}

} // namespace board
