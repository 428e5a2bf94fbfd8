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

inline constexpr uint32_t BMP_OS2_INFO_HEADER_SIZE = 12;

inline constexpr uint32_t BMP_UNCOMPRESSED = 0;
inline constexpr uint32_t BMP_RUN_LENGTH_8 = 1;
inline constexpr uint32_t BMP_RUN_LENGTH_4 = 2;
inline constexpr uint32_t BMP_BIT_FIELDS = 3;
// Run-length coded with 24-bit pixels when the depth is 24 (otherwise JPEG data, which setup does not read).
inline constexpr uint32_t BMP_RUN_LENGTH_24 = 4;
inline constexpr uint32_t BMP_ALPHA_BIT_FIELDS = 6;

// What the headers say of the pixels, from the 12-byte information header of the oldest files as well as from the
// 40-byte one and those that grew out of it. A negative height stands for rows stored from the top down.
struct BmpLayout {
    uint32_t fileSize = 0;
    uint32_t pixelOffset = 0;
    uint32_t infoSize = 0;
    int64_t width = 0;
    int64_t height = 0;
    uint16_t bitsPerPixel = 0;
    uint32_t compression = BMP_UNCOMPRESSED;
    // 0 counts every colour that the depth can name.
    uint32_t paletteCount = 0;

    size_t Rows() const { return static_cast<size_t>(height < 0 ? -height : height); }
    bool IsRunLength() const;
    // Rows of whole pixels, with or without bit fields that say where each colour sits in them.
    bool HasPlainRows() const;
};

// Empty when the file is too short for the fields of the header that it claims, or is no BMP.
std::optional<BmpLayout> ReadBmpLayout(ByteSpan file);

// Whether every row, padding included, lies in a file of `fileSize` bytes from the pixel offset on.
bool BmpRowsFitInFile(const BmpLayout& layout, size_t fileSize);

// For uncompressed rows without a palette, the bottom one first.
BMP_HEADER MakeBmpHeader(uint32_t width, uint32_t height, uint16_t bitsPerPixel);

// The image as a 24-bit BMP file, in a buffer with room for at least `capacity` bytes. Empty when out of memory.
PoolBytes EncodeBmpImage(const DecodedImage& image, size_t capacity = 0);
