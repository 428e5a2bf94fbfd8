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
ByteSpan PaletteOf(ByteSpan file, const BmpLayout& layout) {
    const size_t start = BMP_FILE_HEADER_SIZE + size_t{layout.infoSize};
    const size_t end = layout.pixelOffset >= start ? std::min<size_t>(layout.pixelOffset, file.size()) : file.size();
    const size_t counted = layout.paletteCount != 0 ? layout.paletteCount : size_t{1} << layout.bitsPerPixel;
    const size_t entries = end > start ? std::min(counted, (end - start) / sizeof(Pixel)) : 0;
    return entries > 0 ? file.subspan(start, entries * sizeof(Pixel)) : ByteSpan{};
}

// Bottom-up rows of a depth that we read, whole in the file.
bool CanDecode(const BmpLayout& layout, size_t fileSize) {
    return layout.infoSize >= BMP_INFO_HEADER_SIZE && layout.compression == BMP_UNCOMPRESSED &&
           IsSupportedDepth(layout.bitsPerPixel) && layout.width > 0 && layout.height > 0 &&
           static_cast<uint64_t>(layout.width * layout.height) < DecodedImage::PIXEL_LIMIT &&
           BmpRowsFitInFile(layout, fileSize);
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
    const std::optional<BmpLayout> layout = ReadBmpLayout(file);
    if (!layout || !CanDecode(*layout, file.size())) {
        return EFI_UNSUPPORTED;
    }
    const EFI_STATUS status =
        image.Allocate(static_cast<uint32_t>(layout->width), static_cast<uint32_t>(layout->height), buffer);
    if (EFI_ERROR(status)) {
        return status;
    }

    const unsigned bits = layout->bitsPerPixel;
    const size_t rowSize = BmpRowSize(image.width, bits);
    const ByteSpan palette = bits <= 8 ? PaletteOf(file, *layout) : ByteSpan{};
    for (size_t fileRow = 0; fileRow < image.height; ++fileRow) {
        const ByteSpan row = file.subspan(layout->pixelOffset + fileRow * rowSize, rowSize);
        const std::span<Pixel> output = image.pixels.subspan((image.height - 1 - fileRow) * image.width, image.width);
        if (bits > 8) {
            DecodeDirectRow(row, bits / 8, output);
        } else {
            DecodeIndexedRow(row, bits, palette, output);
        }
    }
    return EFI_SUCCESS;
}
