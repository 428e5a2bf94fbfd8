#include "core/boot/loader_paths.h"

#include <limits>

#include "core/boot/boot_launch.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/storage.h"
#include "platform/usb_strings.h"

namespace {

bool IsSamePartition(const HARDDRIVE_DEVICE_PATH& first, const HARDDRIVE_DEVICE_PATH& second) {
    return first.PartitionNumber == second.PartitionNumber && first.SignatureType == second.SignatureType &&
           std::equal(std::begin(first.Signature), std::end(first.Signature), second.Signature);
}

// A field of all ones matches anything.
template <typename T>
bool FieldMatches(T wanted, T actual) {
    return wanted == actual || wanted == std::numeric_limits<T>::max();
}

bool MatchesClass(const USB_CLASS_DEVICE_PATH& node, const EFI_USB_DEVICE_DESCRIPTOR& device) {
    return FieldMatches(node.VendorId, device.IdVendor) && FieldMatches(node.ProductId, device.IdProduct) &&
           FieldMatches(node.DeviceClass, device.DeviceClass) &&
           FieldMatches(node.DeviceSubClass, device.DeviceSubClass) &&
           FieldMatches(node.DeviceProtocol, device.DeviceProtocol);
}

bool MatchesWwid(const USB_WWID_DEVICE_PATH& node, EFI_USB_IO_PROTOCOL& usb, const EFI_USB_DEVICE_DESCRIPTOR& device) {
    if (node.VendorId != device.IdVendor || node.ProductId != device.IdProduct) {
        return false;
    }
    // The node's text need not be terminated; the reader gives 0 behind its end.
    ByteReader wanted(DevicePathNodeBytes(node).subspan(sizeof(node)));
    const PoolString serial = ReadUsbString(usb, device.StrSerialNumber);
    for (const char16_t character : TextView(serial)) {
        if (wanted.U16() != character) {
            return false;
        }
    }
    return wanted.U16() == 0;
}

bool MatchesUsbNode(const EFI_DEVICE_PATH_PROTOCOL* node, EFI_USB_IO_PROTOCOL& usb) {
    EFI_USB_DEVICE_DESCRIPTOR device{};
    if (EFI_ERROR(usb.UsbGetDeviceDescriptor(&usb, &device))) {
        return false;
    }
    const auto* wwid = NodeAs<USB_WWID_DEVICE_PATH>(node);
    return wwid != nullptr ? MatchesWwid(*wwid, usb, device)
                           : MatchesClass(*NodeAs<USB_CLASS_DEVICE_PATH>(node), device);
}

// A loader that is refused counts too, so that the real attempt tells the user why the stick does not boot.
bool HasRemovableMediaLoader(EFI_HANDLE volume) {
    if (!HandleHasProtocol(volume, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::GUID)) {
        return false;
    }
    EFI_HANDLE image = nullptr;
    const EFI_STATUS status = LoadBootImage(FileDevicePath(volume, REMOVABLE_MEDIA_LOADER).get(), image);
    if (image != nullptr) {
        gBS->UnloadImage(image);
    }
    return !EFI_ERROR(status) || IsImageRefused(status);
}

} // namespace

PoolDevicePath ExpandShortFormHdPath(const EFI_DEVICE_PATH_PROTOCOL* path) {
    const auto* wanted = NodeAs<HARDDRIVE_DEVICE_PATH>(path);
    if (wanted == nullptr) {
        return nullptr;
    }
    for (const EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
        const EFI_DEVICE_PATH_PROTOCOL* fullPath = DevicePathFromHandle(handle);
        const auto* partition = NodeAs<HARDDRIVE_DEVICE_PATH>(LastDevicePathNode(fullPath));
        if (partition != nullptr && HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle)->Media->LogicalPartition &&
            IsSamePartition(*partition, *wanted)) {
            return AppendDevicePath(fullPath, NextDevicePathNode(path));
        }
    }
    return nullptr;
}

EFI_HANDLE FindUsbBootImage(const EFI_DEVICE_PATH_PROTOCOL* path) {
    if (NodeAs<USB_CLASS_DEVICE_PATH>(path) == nullptr && NodeAs<USB_WWID_DEVICE_PATH>(path) == nullptr) {
        return nullptr;
    }
    for (const EFI_HANDLE device : LocateHandles<EFI_USB_IO_PROTOCOL>()) {
        if (!MatchesUsbNode(path, *HandleProtocol<EFI_USB_IO_PROTOCOL>(device))) {
            continue;
        }
        // Whoever reads the stick is either its file system or the driver of one of its partitions.
        for (const auto& opener : GetProtocolOpeners(device, EFI_DISK_IO_PROTOCOL::GUID)) {
            if (HasRemovableMediaLoader(opener.ControllerHandle)) {
                return opener.ControllerHandle;
            }
        }
    }
    return nullptr;
}

EFI_STATUS LoadBootImage(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE& image) {
    image = nullptr;
    if (path == nullptr) {
        return EFI_NOT_FOUND;
    }
    EFI_HANDLE loaded = nullptr;
    const EFI_STATUS status = gBS->LoadImage(true, gImageHandle, path, nullptr, 0, &loaded);
    if (!EFI_ERROR(status)) {
        image = loaded;
    } else if (status == EFI_SECURITY_VIOLATION && loaded != nullptr) {
        gBS->UnloadImage(loaded);
    }
    return status;
}
