#pragma once

#include "platform/pool.h"
#include "platform/uefi/graphics.h"

#include <span>

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

// Rows of pixels from top to bottom, without padding.
struct DecodedImage {
    // Images of this many pixels or more are refused.
    static constexpr uint64_t PIXEL_LIMIT = uint64_t{1} << 30;

    // Sets the size and finds room for it: `buffer` when one is given, else zeroed pool memory. After
    // EFI_BUFFER_TOO_SMALL the size tells how much is needed.
    EFI_STATUS Allocate(uint32_t newWidth, uint32_t newHeight, std::span<Pixel> buffer = {});

    uint32_t width = 0;
    uint32_t height = 0;
    std::span<Pixel> pixels;
    PoolPtr<Pixel[]> storage; // empty when the pixels are the caller's
};
