#pragma once

#include "platform/protocols/console_control.h"
#include "platform/uefi/graphics.h"

// Null until a graphics device with a device path has arrived.
extern EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphicsOutput;

// Null until the POST screen has been set up with a console control present.
extern CONSOLE_CONTROL_PROTOCOL* gConsoleControl;

// Arms the notifications that set up the POST screen as the consoles arrive. On failure none stays armed.
EFI_STATUS RegisterConsoleNotifications();

void LocateGraphicsOutput();

// Does nothing without a console control.
void SetConsoleScreenMode(CONSOLE_SCREEN_MODE mode);

// Builds the language list, chooses the text mode and shows the logo or the POST text screen.
void InitPostScreen();
