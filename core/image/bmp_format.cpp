#include "core/image/bmp_format.h"

PoolBytes EncodeBmpImage(const DecodedImage& image, size_t capacity) {
    constexpr uint16_t BITS_PER_PIXEL = 24;
    const size_t rowSize = BmpRowSize(image.width, BITS_PER_PIXEL);
    const size_t imageSize = rowSize * image.height;
    PoolBytes file;
    if (!file.Reserve(capacity) || !file.Resize(sizeof(BMP_HEADER) + imageSize)) {
        return {};
    }

    BMP_HEADER header{};
    header.Signature = BMP_SIGNATURE;
    header.FileSize = static_cast<uint32_t>(file.size());
    header.PixelOffset = sizeof(BMP_HEADER);
    header.InfoSize = sizeof(BMP_HEADER) - offsetof(BMP_HEADER, InfoSize);
    header.Width = image.width;
    header.Height = image.height;
    header.Planes = 1;
    header.BitsPerPixel = BITS_PER_PIXEL;
    header.ImageSize = static_cast<uint32_t>(imageSize);
    CopyBytes(file, AsBytes(header));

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
