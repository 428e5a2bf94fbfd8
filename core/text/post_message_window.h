// The area of the POST text screen in which messages scroll.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/uefi/types.h"

struct POST_MESSAGE_WINDOW {
    size_t leftColumn = 0;
    size_t topRow = 0;
    size_t rightLimit = 80; // excluded
    size_t bottomRow = 24;  // included
    size_t cursorColumn = 0;
    size_t cursorRow = 0;
};

// Assigning {} resets the window.
extern POST_MESSAGE_WINDOW gPostMessageWindow;
extern uint8_t gPostTextAttribute;

// Until the window is placed on the POST text screen, messages only collect in the screen buffer.
extern bool gPostMessageWindowShown;

enum class PostMessageMode {
    Line, // the cursor moves to the start of the next row
    Text, // the cursor stays behind the text
};

EFI_STATUS WritePostMessage(std::u16string_view text, PostMessageMode mode);
void ScrollPostMessageWindow();

// Places the window below that many rows of logo, with the messages so far, and shows it.
void SetPostMessageWindowTop(size_t rowsAbove);

// Repacks the messages for a narrower screen. The caller sets gScreenColumns and gScreenRows afterwards.
void NarrowPostScreen(size_t columns);
