#include "core/image/bmp_format.h"

namespace {

// The fields of the longer information headers, counted from its start: the size field comes first. A header too short
// for the 32-bit sides and the depth holds them in 16 bits, as the oldest ones do.
constexpr uint32_t BMP_INFO_DEPTH_END = 16;
constexpr uint32_t BMP_INFO_COMPRESSION_END = 20;
constexpr uint32_t BMP_INFO_PALETTE_COUNT_OFFSET = 32;
constexpr uint32_t BMP_INFO_PALETTE_COUNT_END = 36;

void ReadOs2InfoHeader(ByteReader& reader, BmpLayout& layout) {
    layout.width = reader.U16();
    layout.height = reader.U16();
    reader.Skip(sizeof(uint16_t)); // planes
    layout.bitsPerPixel = reader.U16();
}

void ReadInfoHeader(ByteReader& reader, BmpLayout& layout) {
    const size_t start = reader.Position() - sizeof(layout.infoSize);
    layout.width = static_cast<int32_t>(reader.U32());
    layout.height = static_cast<int32_t>(reader.U32());
    reader.Skip(sizeof(uint16_t)); // planes
    layout.bitsPerPixel = reader.U16();
    if (layout.infoSize >= BMP_INFO_COMPRESSION_END) {
        layout.compression = reader.U32();
    }
    if (layout.infoSize >= BMP_INFO_PALETTE_COUNT_END) {
        reader.Seek(start + BMP_INFO_PALETTE_COUNT_OFFSET);
        layout.paletteCount = reader.U32();
    }
    // The 40-byte header is read whole, as the files that carry it always hold it.
    if (layout.infoSize >= BMP_INFO_HEADER_SIZE) {
        reader.Seek(start + BMP_INFO_HEADER_SIZE);
    }
}

} // namespace

bool BmpLayout::IsRunLength() const {
    return compression == BMP_RUN_LENGTH_8 || compression == BMP_RUN_LENGTH_4 ||
           (compression == BMP_RUN_LENGTH_24 && bitsPerPixel == 24);
}

bool BmpLayout::HasPlainRows() const {
    return compression == BMP_UNCOMPRESSED || compression == BMP_BIT_FIELDS || compression == BMP_ALPHA_BIT_FIELDS;
}

std::optional<BmpLayout> ReadBmpLayout(ByteSpan file) {
    ByteReader reader(file);
    BmpLayout layout;
    const uint16_t signature = reader.U16();
    layout.fileSize = reader.U32();
    reader.Skip(sizeof(uint32_t)); // reserved
    layout.pixelOffset = reader.U32();
    layout.infoSize = reader.U32();
    if (!reader.Ok() || signature != BMP_SIGNATURE || layout.infoSize < BMP_OS2_INFO_HEADER_SIZE) {
        return std::nullopt;
    }
    if (layout.infoSize < BMP_INFO_DEPTH_END) {
        ReadOs2InfoHeader(reader, layout);
    } else {
        ReadInfoHeader(reader, layout);
    }
    return reader.Ok() ? std::optional(layout) : std::nullopt;
}

bool BmpRowsFitInFile(const BmpLayout& layout, size_t fileSize) {
    const size_t width = static_cast<size_t>(layout.width < 0 ? -layout.width : layout.width);
    const size_t rowSize = BmpRowSize(width, layout.bitsPerPixel);
    if (layout.pixelOffset > fileSize) {
        return false;
    }
    const size_t room = fileSize - layout.pixelOffset;
    return rowSize == 0 || layout.Rows() <= room / rowSize;
}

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
