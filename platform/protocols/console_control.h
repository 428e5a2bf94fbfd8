#pragma once

#include "platform/uefi/types.h"

enum CONSOLE_SCREEN_MODE : uint32_t {
    CONSOLE_SCREEN_TEXT = 0,
    CONSOLE_SCREEN_GRAPHICS = 1,
};

// Decides whether console text reaches the screen or leaves it to graphics.
struct CONSOLE_CONTROL_PROTOCOL {
    static constexpr EFI_GUID GUID = "F42F7782-012E-4C12-9956-49F94304F721"_guid;

    EFI_STATUS(EFIAPI* GetMode)
    (CONSOLE_CONTROL_PROTOCOL* self, CONSOLE_SCREEN_MODE* mode, BOOLEAN* graphicsExists, BOOLEAN* inputLocked);
    EFI_STATUS(EFIAPI* SetMode)(CONSOLE_CONTROL_PROTOCOL* self, CONSOLE_SCREEN_MODE mode);
    // The flash updater names itself through this member before it writes.
    EFI_STATUS(EFIAPI* SetCallerName)(CONSOLE_CONTROL_PROTOCOL* self, const char16_t* name);
};
