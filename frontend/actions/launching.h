// Starting other programs from setup, and getting the screen back when they return.
#pragma once

#include "core/logo/graphics_screen.h"
#include "platform/uefi/types.h"

// Gives the screen and the pointer away for as long as it lives; then the mode, the picture and the pointer return.
class ScreenHandOver {
public:
    ScreenHandOver();
    ~ScreenHandOver();
    ScreenHandOver(const ScreenHandOver&) = delete;
    ScreenHandOver& operator=(const ScreenHandOver&) = delete;

private:
    ScreenSize m_size;
};

// Boots a boot-menu entry. If that returns, the user is back on the current page.
void BootFromSetup(uint16_t entry);

// Starts the built-in shell, or else the given file from any volume.
EFI_STATUS LaunchShell(const char16_t* fallbackPath);
