#pragma once

#include "core/logo/graphics_screen.h"
#include "platform/bytes.h"
#include "platform/protocols/boot_logo.h"

struct ImagePlacement {
    IMAGE_ALIGNMENT alignment = IMAGE_ALIGN_TOP_LEFT;
    int64_t x = 0;
    int64_t y = 0;
};

// What is done about an image whose size does not suit the screen.
enum class ImageFit {
    SkipWhenLarger,
    ChangeModeWhenLarger,
    ScaleToLogoSize, // 40 % of the screen, smaller images too
};

// The screen's size when the logos were drawn, which a loader is to find again; empty before that.
extern ScreenSize gLogoScreenSize;

// Draws what of the image lies on the screen, and returns that area.
ScreenRect DrawAlignedImage(const DecodedImage& image, const ImagePlacement& placement);

// Decodes and draws a BMP or JPEG file. `drawn` is empty when nothing of it reached the screen.
EFI_STATUS DrawImageData(ByteSpan file, ImagePlacement placement, ImageFit fit, ScreenRect& drawn);

// The first line of the text in the firmware's font.
EFI_STATUS RenderStringToImage(const char16_t* text, Pixel foreground, Pixel background, DecodedImage& image);
