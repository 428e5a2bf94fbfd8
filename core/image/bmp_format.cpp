#include "core/image/bmp_format.h"

BMP_HEADER MakeBmpHeader(uint32_t width, uint32_t height, uint16_t bitsPerPixel) {
    const size_t imageSize = BmpRowSize(width, bitsPerPixel) * height;
    return {.Signature = BMP_SIGNATURE,
            .FileSize = static_cast<uint32_t>(sizeof(BMP_HEADER) + imageSize),
            .PixelOffset = sizeof(BMP_HEADER),
            .InfoSize = BMP_INFO_HEADER_SIZE,
            .Width = width,
            .Height = height,
            .Planes = 1,
            .BitsPerPixel = bitsPerPixel,
            .ImageSize = static_cast<uint32_t>(imageSize)};
}

PoolBytes EncodeBmpImage(const DecodedImage& image, size_t capacity) {
    constexpr uint16_t BITS_PER_PIXEL = 24;
    const size_t rowSize = BmpRowSize(image.width, BITS_PER_PIXEL);
    PoolBytes file;
    if (!file.Reserve(capacity) || !file.Resize(sizeof(BMP_HEADER) + rowSize * image.height)) {
        return {};
    }
    CopyBytes(file, AsBytes(MakeBmpHeader(image.width, image.height, BITS_PER_PIXEL)));

    for (size_t row = 0; row < image.height; ++row) {
        uint8_t* output = &file[sizeof(BMP_HEADER) + (image.height - 1 - row) * rowSize];
        for (const Pixel& pixel : image.pixels.subspan(row * image.width, image.width)) {
            *output++ = pixel.Blue;
            *output++ = pixel.Green;
            *output++ = pixel.Red;
        }
    }
    return file;
}
