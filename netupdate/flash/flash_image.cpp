#include "netupdate/flash/flash_image.h"

#include "netupdate/flash/image_search.h"
#include "platform/protocol.h"
#include "platform/uefi/firmware_volume.h"

namespace {

void EFIAPI IgnoreProgress() {}

// The image without its capsule header. Empty for a capsule that was cut short: the board would trust its header and
// read past the end.
ByteSpan FirmwareOf(ByteSpan image) {
    const std::optional header = ReadAt<FLASH_CAPSULE_HEADER>(image);
    if (!header || header->Capsule.CapsuleGuid != FLASH_IMAGE_CAPSULE_GUID ||
        header->Capsule.CapsuleImageSize < image.size())
        return image;
    if (header->Capsule.CapsuleImageSize > image.size() || header->FirmwareOffset > image.size())
        return {};
    return image.subspan(header->FirmwareOffset);
}

EFI_STATUS StartInPlaceOf(FLASH_PROTOCOL* installed, EFI_HANDLE driver) {
    for (EFI_HANDLE handle : LocateHandles<FLASH_PROTOCOL>())
        UninstallProtocol(handle, installed);

    const EFI_STATUS status = gBS->StartImage(driver, nullptr, nullptr);
    if (IsProtocolInstalled(FLASH_PROTOCOL::GUID))
        return status;
    // A handle goes with its last protocol, so the old one may be no more.
    InstallProtocolOnNewHandle(installed);
    return EFI_ERROR(status) ? status : EFI_LOAD_ERROR;
}

} // namespace

EFI_STATUS StartEmbeddedFlashDriver(ByteSpan image) {
    CImageSearch search;
    ImageSection code{};
    EFI_STATUS status = search.FindSectionInImage(FirmwareOf(image), &FLASH_DRIVER_FILE_GUID, EFI_SECTION_PE32, code);
    if (EFI_ERROR(status))
        return status;

    auto* installed = LocateProtocol<FLASH_PROTOCOL>();
    if (installed == nullptr || EFI_ERROR(ValidateFlashImage(image, EFI_SUCCESS, *installed)))
        return FLASH_IMAGE_REFUSED;

    EFI_HANDLE driver = nullptr;
    status = gBS->LoadImage(false, gImageHandle, nullptr, code.data.data(), code.data.size(), &driver);
    if (status == EFI_SECURITY_VIOLATION)
        gBS->UnloadImage(driver);
    return EFI_ERROR(status) ? status : StartInPlaceOf(installed, driver);
}

EFI_STATUS ValidateFlashImage(ByteSpan image, EFI_STATUS status, FLASH_PROTOCOL& flash) {
    *flash.StatusBlock->ModeWord = FLASH_MODE_UPDATE;
    const bool accepted = flash.CheckImage(image.data(), IgnoreProgress, FLASH_CALL_OPTIONS) == FLASH_ACCEPTED;
    return accepted ? status : EFI_UNSUPPORTED;
}

EFI_STATUS PrepareFlashImage(ByteSpan image) {
    const EFI_STATUS status = StartEmbeddedFlashDriver(image);
    if (EFI_ERROR(status))
        return status;
    auto* flash = LocateProtocol<FLASH_PROTOCOL>();
    return flash == nullptr || EFI_ERROR(ValidateFlashImage(image, status, *flash)) ? FLASH_IMAGE_REFUSED : status;
}
