// The board's built-in shell is the stock firmware's, which has another file name than the setup driver looks for.

#include "platform/device_paths.h"
#include "platform/firmware_files.h"
#include "platform/image/start.h"

EFI_STATUS ImageMain() {
    constexpr EFI_GUID STOCK_SHELL_FILE_GUID = "7C04A583-9E3E-4F1C-AD65-E05268D0B4D1"_guid;
    const PoolDevicePath path =
        FirmwareFileDevicePath(FindVolumeWithFile(STOCK_SHELL_FILE_GUID), STOCK_SHELL_FILE_GUID);
    EFI_HANDLE shell = nullptr;
    const EFI_STATUS status = gBS->LoadImage(false, gImageHandle, path.get(), nullptr, 0, &shell);
    return EFI_ERROR(status) ? status : gBS->StartImage(shell, nullptr, nullptr);
}
