/*
 * Publishes a console control protocol that remembers the screen mode and does no more with it:
 * SetMode stores the value that GetMode later reports, and the display is not touched.
 */
#include "board/console/console_control.h"

#include "platform/debug.h"
#include "platform/protocol.h"
#include "platform/protocols/console_control.h"
#include "platform/uefi/graphics.h"

namespace board {
namespace {

CONSOLE_SCREEN_MODE gScreenMode = CONSOLE_SCREEN_TEXT;

EFI_STATUS EFIAPI GetMode(CONSOLE_CONTROL_PROTOCOL*, CONSOLE_SCREEN_MODE* mode, BOOLEAN* graphicsExists,
                          BOOLEAN* inputLocked) {
    if (mode != nullptr)
        *mode = gScreenMode;
    // Looked up at each call, so the answer follows a graphics protocol that appears later.
    if (graphicsExists != nullptr)
        *graphicsExists = IsProtocolInstalled(EFI_GRAPHICS_OUTPUT_PROTOCOL::GUID);
    if (inputLocked != nullptr)
        *inputLocked = false;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetMode(CONSOLE_CONTROL_PROTOCOL*, CONSOLE_SCREEN_MODE mode) {
    // A mode past the last one is refused and the remembered mode stays.
    if (mode > CONSOLE_SCREEN_GRAPHICS)
        return EFI_INVALID_PARAMETER;
    gScreenMode = mode;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetCallerName(CONSOLE_CONTROL_PROTOCOL*, const char16_t* name) {
    DebugPrint("Board: the console is held by %s\n", name);
    return EFI_SUCCESS;
}

CONSOLE_CONTROL_PROTOCOL gProtocol{GetMode, SetMode, SetCallerName};

} // namespace

EFI_STATUS InstallConsoleControl() {
    return InstallProtocolOnNewHandle(&gProtocol);
}

} // namespace board
