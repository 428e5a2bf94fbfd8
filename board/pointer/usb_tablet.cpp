#include "board/pointer/usb_tablet.h"

#include "board/pointer/pointer_device.h"
#include "platform/bytes.h"
#include "platform/protocol.h"
#include "platform/uefi/driver_model.h"
#include "platform/uefi/usb.h"

namespace board {
namespace {

// The emulator's keyboard and mouse have the same ids, but are boot devices.
constexpr uint16_t TABLET_VENDOR = 0x0627;
constexpr uint16_t TABLET_PRODUCT = 0x0001;
constexpr uint8_t USB_CLASS_HID = 3;
constexpr uint8_t USB_SUBCLASS_NO_BOOT = 0;

constexpr uint32_t DRIVER_VERSION = 0x10;
constexpr size_t POLL_INTERVAL_MS = 4;
constexpr int32_t TABLET_RESOLUTION = 0x8000;

struct [[gnu::packed]] TABLET_REPORT {
    uint8_t Buttons;
    uint16_t X;
    uint16_t Y;
    int8_t Wheel;
};
static_assert(sizeof(TABLET_REPORT) == 6);

EFI_STATUS EFIAPI OnReport(void* data, size_t size, void*, uint32_t usbError) {
    const auto report = ReadAt<TABLET_REPORT>({static_cast<const uint8_t*>(data), data ? size : 0});
    if (usbError != 0 || !report) {
        return EFI_DEVICE_ERROR;
    }
    const PointerRange range = GetPointerRange();
    ReportPointerInput({range.left + report->X * range.width / TABLET_RESOLUTION,
                        range.top + report->Y * range.height / TABLET_RESOLUTION, report->Buttons, report->Wheel});
    return EFI_SUCCESS;
}

// Starts or ends the periodic transfer on the tablet's one endpoint.
EFI_STATUS SetPolling(EFI_USB_IO_PROTOCOL& usb, bool polling) {
    EFI_USB_ENDPOINT_DESCRIPTOR endpoint{};
    const EFI_STATUS status = usb.UsbGetEndpointDescriptor(&usb, 0, &endpoint);
    return EFI_ERROR(status) ? status
                             : usb.UsbAsyncInterruptTransfer(&usb, endpoint.EndpointAddress, polling, POLL_INTERVAL_MS,
                                                             endpoint.MaxPacketSize, OnReport, nullptr);
}

EFI_STATUS EFIAPI Supported(EFI_DRIVER_BINDING_PROTOCOL*, EFI_HANDLE controller, EFI_DEVICE_PATH_PROTOCOL*) {
    auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(controller);
    EFI_USB_DEVICE_DESCRIPTOR device{};
    EFI_USB_INTERFACE_DESCRIPTOR interface {};
    if (!usb || EFI_ERROR(usb->UsbGetDeviceDescriptor(usb, &device)) || device.IdVendor != TABLET_VENDOR ||
        device.IdProduct != TABLET_PRODUCT || EFI_ERROR(usb->UsbGetInterfaceDescriptor(usb, &interface))) {
        return EFI_UNSUPPORTED;
    }
    const bool isTablet =
        interface.InterfaceClass == USB_CLASS_HID && interface.InterfaceSubClass == USB_SUBCLASS_NO_BOOT;
    return isTablet ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS EFIAPI Start(EFI_DRIVER_BINDING_PROTOCOL* self, EFI_HANDLE controller, EFI_DEVICE_PATH_PROTOCOL*) {
    void* usb = nullptr;
    EFI_STATUS status = gBS->OpenProtocol(controller, &EFI_USB_IO_PROTOCOL::GUID, &usb, self->DriverBindingHandle,
                                          controller, EFI_OPEN_PROTOCOL_BY_DRIVER);
    if (EFI_ERROR(status)) {
        return status;
    }
    status = SetPolling(*static_cast<EFI_USB_IO_PROTOCOL*>(usb), true);
    if (EFI_ERROR(status)) {
        gBS->CloseProtocol(controller, &EFI_USB_IO_PROTOCOL::GUID, self->DriverBindingHandle, controller);
    }
    return status;
}

EFI_STATUS EFIAPI Stop(EFI_DRIVER_BINDING_PROTOCOL* self, EFI_HANDLE controller, size_t, EFI_HANDLE*) {
    if (auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(controller)) {
        SetPolling(*usb, false);
    }
    return gBS->CloseProtocol(controller, &EFI_USB_IO_PROTOCOL::GUID, self->DriverBindingHandle, controller);
}

EFI_DRIVER_BINDING_PROTOCOL gDriverBinding{Supported, Start, Stop, DRIVER_VERSION, nullptr, nullptr};

} // namespace

EFI_STATUS InstallUsbTabletDriver() {
    gDriverBinding.ImageHandle = gImageHandle;
    const EFI_STATUS status = InstallProtocol(&gDriverBinding.DriverBindingHandle, &gDriverBinding);
    if (EFI_ERROR(status)) {
        return status;
    }
    for (EFI_HANDLE device : LocateHandles<EFI_USB_IO_PROTOCOL>()) {
        gBS->ConnectController(device, nullptr, nullptr, false);
    }
    return EFI_SUCCESS;
}

} // namespace board
