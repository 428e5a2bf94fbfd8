#include "board/boot/boot_helpers.h"

#include "board/hardware/register_map.h"
#include "platform/debug.h"
#include "platform/protocol.h"
#include "platform/protocols/board_boot.h"
#include "platform/protocols/board_post.h"
#include "platform/variables.h"

namespace board {
namespace {

// The guest's processor would fault on the first of these, and its fixed ranges do not know the DRAM attributes.
constexpr uint32_t LEGACY_REGION_MSRS[] = {0xC0010010, 0x26C, 0x26D, 0x26E, 0x26F};
constexpr size_t LEGACY_REGION_SIZE = 256;

// The guest's own region is ROM, so the copies are kept here.
alignas(LEGACY_REGION_SIZE) uint8_t gLegacyRegion[LEGACY_REGION_SIZE];
size_t gLegacyRegionUsed = 0;

EFI_STATUS EFIAPI CopyTable(const void* source, size_t alignment, size_t length, TABLE_COPY* copy) {
    const size_t offset = AlignUp(gLegacyRegionUsed, std::clamp<size_t>(alignment, 1, LEGACY_REGION_SIZE));
    if (!FitsWithin(offset, length, LEGACY_REGION_SIZE))
        return EFI_OUT_OF_RESOURCES;
    *copy = {std::memcpy(gLegacyRegion + offset, source, length), length};
    gLegacyRegionUsed = offset + length;
    return EFI_SUCCESS;
}

// The tables of one attempt have been copied by now; those of the next take their place.
void EFIAPI BeforeBoot() {
    gLegacyRegionUsed = 0;
}

void EFIAPI AfterBoot() {
    DebugPrint("Board: the loader has returned\n");
}

BOOLEAN EFIAPI TakeRecoveryRequest() {
    return !EFI_ERROR(DeleteVariable(RECOVERY_REQUEST_NAME, RECOVERY_REQUEST_GUID));
}

// Whoever enters setup is looking after the machine already.
void EFIAPI NotifySetupEntry() {
    TakeRecoveryRequest();
}

void EFIAPI GetLoaderInfo(VENDOR_LOADER_INFO* info) {
    PoolBytes folder;
    info->Present = !EFI_ERROR(ReadVariable(RECOVERY_REQUEST_NAME, RECOVERY_REQUEST_GUID, folder));
    CopyBytes(AsMutableBytes(info->Folder), folder);
}

RESET_REQUEST_PROTOCOL gResetRequest{};
LOADER_ASSIST_PROTOCOL gLoaderAssist{nullptr, NotifySetupEntry, TakeRecoveryRequest, GetLoaderInfo};
BOOT_NOTIFY_PROTOCOL gBootNotify{BeforeBoot, AfterBoot};
TABLE_COPY_PROTOCOL gTableCopy{nullptr, CopyTable};

} // namespace

EFI_STATUS InstallBootHelpers() {
    for (const uint32_t msr : LEGACY_REGION_MSRS)
        ServeRegister(RegisterSpace::Msr, msr, 0);
    EFI_HANDLE handle = nullptr;
    return gBS->InstallMultipleProtocolInterfaces(
        &handle, &RESET_REQUEST_PROTOCOL::GUID, &gResetRequest, &LOADER_ASSIST_PROTOCOL::GUID, &gLoaderAssist,
        &BOOT_NOTIFY_PROTOCOL::GUID, &gBootNotify, &TABLE_COPY_PROTOCOL::GUID, &gTableCopy, nullptr);
}

} // namespace board
