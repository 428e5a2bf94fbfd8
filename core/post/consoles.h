#pragma once

#include <optional>

#include "platform/protocols/console_control.h"
#include "platform/uefi/graphics.h"

// Null until a graphics device with a device path has arrived.
extern EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphicsOutput;

// Null until the POST screen has been set up with a console control present.
extern CONSOLE_CONTROL_PROTOCOL* gConsoleControl;

// Arms the notifications that set up the POST screen as the consoles arrive. On failure none stays armed.
EFI_STATUS RegisterConsoleNotifications();

// The first handle that has graphics output and a device path; null when there is none.
EFI_HANDLE FindGraphicsDevice();

void LocateGraphicsOutput();

// Does nothing without a console control.
void SetConsoleScreenMode(CONSOLE_SCREEN_MODE mode);

struct TextModeSize {
    size_t columns;
    size_t rows;
};

// The size of ConOut's current mode. When it is unknown, the text screen falls back to 80 by 24.
std::optional<TextModeSize> QueryTextModeOrFallBack();

// Hides the cursor and clears the console. The live text screen stays, and a flush shows its marked rows again.
void ClearConsole(uint8_t attribute);

// Tells the text screen that the console was blanked behind its back.
void NoteConsoleCleared(uint8_t attribute);

// Builds the language list, chooses the text mode and shows the logo or the POST text screen.
void InitPostScreen();
