#include "core/image/bmp_decoder.h"

#include "core/image/bmp_format.h"

namespace {

bool IsSupportedDepth(uint16_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

Pixel PixelAt(ByteSpan bytes, size_t offset) {
    return {.Blue = bytes[offset], .Green = bytes[offset + 1], .Red = bytes[offset + 2], .Reserved = 0};
}

// An index past the palette is black.
void DecodeIndexedRow(ByteSpan row, unsigned bits, ByteSpan palette, std::span<Pixel> output) {
    const size_t entries = palette.size() / sizeof(Pixel);
    for (size_t x = 0; x < output.size(); ++x) {
        const size_t firstBit = x * bits;
        const size_t index = (row[firstBit / 8] >> (8 - bits - firstBit % 8)) & ((1U << bits) - 1);
        output[x] = index < entries ? PixelAt(palette, index * sizeof(Pixel)) : Pixel{};
    }
}

// The palette follows the whole information header, which newer versions make longer than the 40 bytes that we read.
// It has as many entries as the header counts (0 counts all that the depth can name), as far as they lie in the file
// and, when the pixel data follows the palette, before it.
ByteSpan PaletteOf(ByteSpan file, const BMP_HEADER& header) {
    const size_t start = BMP_FILE_HEADER_SIZE + size_t{header.InfoSize};
    const size_t end = header.PixelOffset >= start ? std::min<size_t>(header.PixelOffset, file.size()) : file.size();
    const size_t counted = header.ColorCounts[0] != 0 ? header.ColorCounts[0] : size_t{1} << header.BitsPerPixel;
    const size_t entries = end > start ? std::min(counted, (end - start) / sizeof(Pixel)) : 0;
    return entries > 0 ? file.subspan(start, entries * sizeof(Pixel)) : ByteSpan{};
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
    if (!header || header->Signature != BMP_SIGNATURE || header->InfoSize < BMP_INFO_HEADER_SIZE ||
        header->Compression != 0 || !IsSupportedDepth(header->BitsPerPixel) || header->Width == 0 ||
        header->Height == 0 || uint64_t{header->Width} * header->Height >= DecodedImage::PIXEL_LIMIT) {
        return EFI_UNSUPPORTED;
    }
    const unsigned bits = header->BitsPerPixel;
    const size_t rowSize = BmpRowSize(header->Width, bits);
    if (!FitsWithin(header->PixelOffset, rowSize * header->Height, file.size())) {
        return EFI_UNSUPPORTED;
    }
    const EFI_STATUS status = image.Allocate(header->Width, header->Height, buffer);
    if (EFI_ERROR(status)) {
        return status;
    }

    const ByteSpan palette = bits <= 8 ? PaletteOf(file, *header) : ByteSpan{};
    for (size_t fileRow = 0; fileRow < image.height; ++fileRow) {
        const ByteSpan row = file.subspan(header->PixelOffset + fileRow * rowSize, rowSize);
        const std::span<Pixel> output = image.pixels.subspan((image.height - 1 - fileRow) * image.width, image.width);
        if (bits > 8) {
            DecodeDirectRow(row, bits / 8, output);
        } else {
            DecodeIndexedRow(row, bits, palette, output);
        }
    }
    return EFI_SUCCESS;
}
