#pragma once

#include "core/image/decoded_image.h"

struct ScreenSize {
    uint32_t width = 0;
    uint32_t height = 0;

    bool operator==(const ScreenSize&) const = default;
};

struct ScreenRect {
    size_t x = 0;
    size_t y = 0;
    size_t width = 0;
    size_t height = 0;
};

// 0 x 0 without graphics output.
ScreenSize GetScreenResolution();

// Of two modes equally near, the later one wins.
EFI_STATUS SetNearestGraphicsMode(uint32_t width, uint32_t height);

// Goes back to a size that the screen had before. An empty size changes nothing.
void RestoreGraphicsMode(ScreenSize size);

// Hook handler: picks the monitor's native mode for the scaled logo, and 1024 x 768 when the monitor is unknown.
void SelectGopModeByEdid();

// The pixels of a part of the screen; none when they cannot be had.
DecodedImage ReadScreenArea(const ScreenRect& area);
DecodedImage ReadWholeScreen();

// Puts an image at the top left corner. One without pixels is ignored.
void WriteScreenImage(const DecodedImage& image);

// A copy of the screen while the quiet-boot logo is up; otherwise no pixels.
DecodedImage CaptureScreen();

// Puts a capture back after a text prompt, or redraws the POST text screen when the logo is not up.
void RestoreCapturedScreen(DecodedImage capture);
