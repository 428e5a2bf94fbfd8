#pragma once

#include "core/image/decoded_image.h"
#include "platform/bytes.h"

inline constexpr uint16_t BMP_SIGNATURE = 'B' | 'M' << 8;

// The file header and the fields of the 40-byte information header. Newer versions of the information header are
// longer; a palette, when there is one, follows the whole of it.
struct [[gnu::packed]] BMP_HEADER {
    uint16_t Signature;
    uint32_t FileSize;
    uint32_t Reserved;
    uint32_t PixelOffset;
    uint32_t InfoSize;
    uint32_t Width;
    uint32_t Height;
    uint16_t Planes;
    uint16_t BitsPerPixel;
    uint32_t Compression;
    uint32_t ImageSize;
    uint32_t PixelsPerMeter[2];
    uint32_t ColorCounts[2];
};
static_assert(sizeof(BMP_HEADER) == 54);

inline constexpr size_t BMP_FILE_HEADER_SIZE = offsetof(BMP_HEADER, InfoSize);
inline constexpr size_t BMP_INFO_HEADER_SIZE = sizeof(BMP_HEADER) - BMP_FILE_HEADER_SIZE;

// Rows are padded to whole 32-bit words.
constexpr size_t BmpRowSize(size_t width, size_t bitsPerPixel) {
    return AlignUp(width * bitsPerPixel, 32) / 8;
}

// For uncompressed rows without a palette, the bottom one first.
BMP_HEADER MakeBmpHeader(uint32_t width, uint32_t height, uint16_t bitsPerPixel);

// The image as a 24-bit BMP file, in a buffer with room for at least `capacity` bytes. Empty when out of memory.
PoolBytes EncodeBmpImage(const DecodedImage& image, size_t capacity = 0);
