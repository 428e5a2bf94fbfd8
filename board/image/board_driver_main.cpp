#include "board/board.h"
#include "board/image/hand_over.h"
#include "board/image/serial_log.h"
#include "platform/debug.h"
#include "platform/image/start.h"
#include "platform/protocol.h"

namespace {

void EFIAPI HandOver() {
    board::HandOverToSetupDriver();
}

board::HAND_OVER_PROTOCOL gHandOver{HandOver};

} // namespace

EFI_STATUS ImageMain() {
    if (const EFI_STATUS status = InstallProtocolOnNewHandle(&gHandOver); EFI_ERROR(status))
        return status;
    board::StartSerialLog();
    DebugPrint("\nBoard: powered on\n");
    board::InstallBoardServices();
    return EFI_SUCCESS;
}
