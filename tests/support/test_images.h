// Picture files for the logo decoders, made and checked by programs that we did not write.
#pragma once

#include <string>

#include "core/image/decoded_image.h"
#include "tests/host/paths.h"

namespace host {

// 0xRRGGBB of the left and the right half of `TwoColorBmp`.
inline constexpr uint32_t LEFT_COLOR = 0xC03020;
inline constexpr uint32_t RIGHT_COLOR = 0x2060D0;

constexpr Pixel ToPixel(uint32_t color) {
    return {uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), 0};
}

// The largest difference in any channel.
int ColorDistance(Pixel first, Pixel second);

Bytes TwoColorBmp(uint32_t width, uint32_t height);

// A binary PPM file of 8-bit samples, as djpeg writes it. Ends the test when it is anything else.
DecodedImage ReadPpmImage(const Bytes& file);

// Over the red, green and blue samples of two images of one size, in decibels.
double PeakSignalToNoise(const DecodedImage& first, const DecodedImage& second);

// Pipes a file through a command such as "cjpeg -progressive".
Bytes Convert(const Bytes& file, const std::string& command);

} // namespace host
