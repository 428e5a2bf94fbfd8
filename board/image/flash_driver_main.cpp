// The driver that an update image carries. The updater starts it in place of the board's flash protocol.

#include "board/flash/flash_part.h"
#include "platform/debug.h"
#include "platform/image/start.h"

EFI_STATUS ImageMain() {
    DebugPrint("Flash driver: started\n");
    return board::InstallFlashProtocol();
}
