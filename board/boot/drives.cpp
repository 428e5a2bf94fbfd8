/*
 * Lists the whole drives with a medium by walking the block devices, and gives each a readable
 * model name. Partitions, empty drives and devices without a device path are left out. The result
 * holds the handle's own path pointer, not a copy, so it is for use while the handles stay as they
 * are.
 */
#include "board/boot/drives.h"

#include "platform/controller_names.h"
#include "platform/device_paths.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/storage.h"
#include "platform/usb_strings.h"

namespace board {
namespace {

constexpr uint32_t OPTICAL_BLOCK_SIZE = 2048;

std::u16string ModelOf(EFI_HANDLE drive) {
    PoolString product;
    if (auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(drive)) {
        EFI_USB_DEVICE_DESCRIPTOR device{};
        if (!EFI_ERROR(usb->UsbGetDeviceDescriptor(usb, &device)))
            product = ReadUsbString(*usb, device.StrProduct);
    }
    // A USB product string that is present but blank does not fall back to the device name; it
    // ends as "Drive".
    const std::u16string_view model = WithoutTrailingBlanks(TextView(product ? product.get() : GetDeviceName(drive)));
    return std::u16string(model.empty() ? u"Drive" : model);
}

} // namespace

std::vector<Drive> ListDrives() {
    std::vector<Drive> fixed;
    std::vector<Drive> removable;
    for (const EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
        const EFI_BLOCK_IO_MEDIA& media = *HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle)->Media;
        const EFI_DEVICE_PATH_PROTOCOL* path = DevicePathFromHandle(handle);
        if (path == nullptr || media.LogicalPartition || !media.MediaPresent)
            continue;
        const Drive drive{handle, path, ModelOf(handle), media.BlockSize == OPTICAL_BLOCK_SIZE,
                          media.RemovableMedia || FindDevicePathNode<USB_DEVICE_PATH>(path) != nullptr};
        (drive.removable ? removable : fixed).push_back(drive);
    }
    fixed.insert(fixed.end(), removable.begin(), removable.end());
    return fixed;
}

} // namespace board
