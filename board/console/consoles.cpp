/*
 * Brings up input, display and text mode in a fixed order, ending with the console control
 * protocol. AttachDisplay makes the text console start over, so the text mode is chosen after it.
 */
#include "board/console/consoles.h"

#include "board/console/console_control.h"
#include "board/console/display.h"
#include "board/console/key_code_input.h"
#include "board/console/logos.h"
#include "board/hardware/pci_devices.h"
#include "platform/protocol.h"
#include "platform/uefi/console.h"

namespace board {
namespace {

constexpr size_t TEXT_COLUMNS = 100;
constexpr size_t TEXT_ROWS = 31;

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
    // Done whether or not a mode matched; without a 100 by 31 mode the console keeps the one it
    // has.
    console.EnableCursor(&console, false);
}

} // namespace

void ConnectConsoles() {
    // The stock firmware connects only the keyboards that it has seen at an earlier start.
    ConnectPciDevices(PciClass::UsbController);
    InstallKeyCodeInput();
    AttachDisplay();
    if (gST->ConOut != nullptr)
        SelectTextMode(*gST->ConOut);
    WithdrawStockLogo();
    InstallBadge();
    InstallConsoleControl();
}

} // namespace board
