#include "platform/usb_strings.h"

PoolString ReadUsbString(EFI_USB_IO_PROTOCOL& usb, uint8_t stringId) {
    uint16_t* languages = nullptr;
    uint16_t byteSize = 0;
    char16_t* text = nullptr;
    if (stringId == 0 || EFI_ERROR(usb.UsbGetSupportedLanguages(&usb, &languages, &byteSize)) ||
        byteSize < sizeof(uint16_t) || EFI_ERROR(usb.UsbGetStringDescriptor(&usb, languages[0], stringId, &text))) {
        return nullptr;
    }
    return PoolString(text);
}
