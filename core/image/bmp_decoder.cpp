#include "core/image/bmp_decoder.h"

#include "core/image/bmp_format.h"

namespace {

bool IsSupportedDepth(uint16_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

Pixel PixelAt(ByteSpan bytes, size_t offset) {
    return {.Blue = bytes[offset], .Green = bytes[offset + 1], .Red = bytes[offset + 2], .Reserved = 0};
}

// False when the row names a palette entry that the file does not hold.
bool DecodeIndexedRow(ByteSpan row, unsigned bits, ByteSpan palette, std::span<Pixel> output) {
    for (size_t x = 0; x < output.size(); ++x) {
        const size_t firstBit = x * bits;
        const size_t index = (row[firstBit / 8] >> (8 - bits - firstBit % 8)) & ((1U << bits) - 1);
        if (index >= palette.size() / sizeof(Pixel)) {
            return false;
        }
        output[x] = PixelAt(palette, index * sizeof(Pixel));
    }
    return true;
}

void DecodeDirectRow(ByteSpan row, size_t bytesPerPixel, std::span<Pixel> output) {
    for (size_t x = 0; x < output.size(); ++x) {
        output[x] = PixelAt(row, x * bytesPerPixel);
    }
}

} // namespace

bool IsBmpFile(std::span<const uint8_t> file) {
    return ReadAt<uint16_t>(file) == BMP_SIGNATURE;
}

std::span<const uint8_t> BmpFileAt(const uint8_t* start) {
    if (start == nullptr || !IsBmpFile({start, sizeof(BMP_SIGNATURE)})) {
        return {};
    }
    return {start, ReadAt<BMP_HEADER>({start, sizeof(BMP_HEADER)})->FileSize};
}

EFI_STATUS DecodeBmpImage(std::span<const uint8_t> file, DecodedImage& image, std::span<Pixel> buffer) {
    const std::optional<BMP_HEADER> header = ReadAt<BMP_HEADER>(file);
    if (!header || header->Signature != BMP_SIGNATURE || header->Compression != 0 ||
        !IsSupportedDepth(header->BitsPerPixel) ||
        uint64_t{header->Width} * header->Height >= DecodedImage::PIXEL_LIMIT) {
        return EFI_UNSUPPORTED;
    }
    const unsigned bits = header->BitsPerPixel;
    const size_t rowSize = BmpRowSize(header->Width, bits);
    if (!FitsWithin(header->PixelOffset, rowSize * header->Height, file.size())) {
        return EFI_UNSUPPORTED;
    }
    const EFI_STATUS status = image.Allocate(header->Width, header->Height, buffer);
    if (EFI_ERROR(status) || image.pixels.empty()) {
        return status;
    }

    const ByteSpan palette = file.subspan(sizeof(BMP_HEADER));
    for (size_t fileRow = 0; fileRow < image.height; ++fileRow) {
        const ByteSpan row = file.subspan(header->PixelOffset + fileRow * rowSize, rowSize);
        const std::span<Pixel> output = image.pixels.subspan((image.height - 1 - fileRow) * image.width, image.width);
        if (bits > 8) {
            DecodeDirectRow(row, bits / 8, output);
        } else if (!DecodeIndexedRow(row, bits, palette, output)) {
            image = {};
            return EFI_UNSUPPORTED;
        }
    }
    return EFI_SUCCESS;
}
