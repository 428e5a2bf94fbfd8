#include "board/console/consoles.h"

#include "board/console/console_control.h"
#include "board/console/display.h"
#include "board/console/key_code_input.h"
#include "board/console/logos.h"
#include "platform/protocol.h"
#include "platform/uefi/console.h"
#include "platform/uefi/pci.h"

namespace board {
namespace {

constexpr size_t TEXT_COLUMNS = 100;
constexpr size_t TEXT_ROWS = 31;

// The stock firmware connects only the keyboards that it has seen at an earlier start.
void ConnectUsbControllers() {
    constexpr uint32_t CLASS_CODE_OFFSET = 0x0A;
    constexpr uint16_t CLASS_USB_CONTROLLER = 0x0C03;
    for (const EFI_HANDLE device : LocateHandles<EFI_PCI_IO_PROTOCOL>()) {
        auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(device);
        uint16_t classCode = 0;
        pci->Pci.Read(pci, EfiPciWidthUint16, CLASS_CODE_OFFSET, 1, &classCode);
        if (classCode == CLASS_USB_CONTROLLER)
            gBS->ConnectController(device, nullptr, nullptr, true);
    }
}

void SelectTextMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console) {
    for (int32_t mode = 0; mode < console.Mode->MaxMode; ++mode) {
        size_t columns = 0;
        size_t rows = 0;
        if (!EFI_ERROR(console.QueryMode(&console, mode, &columns, &rows)) && columns == TEXT_COLUMNS &&
            rows == TEXT_ROWS) {
            console.SetMode(&console, mode);
            break;
        }
    }
    console.EnableCursor(&console, false);
}

} // namespace

void ConnectConsoles() {
    ConnectUsbControllers();
    InstallKeyCodeInput();
    AttachDisplay();
    if (gST->ConOut != nullptr)
        SelectTextMode(*gST->ConOut);
    WithdrawStockLogo();
    InstallBadge();
    InstallConsoleControl();
}

} // namespace board
