#include "gui/image/image_decoder.h"

#include "core/image/jpeg_decoder.h"
#include "platform/bytes.h"

#include "SkBitmap.h"
#include "SkCodec.h"
#include "SkColorPriv.h"
#include "SkStream.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>

namespace {

using ImageDecoder = bool (*)(std::span<const uint8_t> file, SkBitmap& bitmap);

constexpr int MAX_PICTURE_SIDE = 8192;
constexpr int MAX_PICTURE_PIXELS = 4096 * 4096;

constexpr uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t BMP_SIGNATURE[] = {'B', 'M'};
constexpr uint8_t JPEG_SIGNATURE[] = {0xFF, 0xD8, 0xFF};

constexpr size_t BMP_FILE_HEADER_SIZE = 14;
constexpr uint32_t BMP_OS2_INFO_SIZE = 12;
constexpr uint32_t BMP_LARGEST_INFO_SIZE = 124;
constexpr uint32_t BMP_INFO_SIZE_WITH_COMPRESSION = 20;
constexpr uint32_t BMP_RLE8 = 1;
constexpr uint32_t BMP_RLE4 = 2;

static_assert(kN32_SkColorType == kBGRA_8888_SkColorType, "Skia's pixels must be those of the graphics output");

bool StartsWith(std::span<const uint8_t> file, std::span<const uint8_t> signature) {
    return file.size() > signature.size() && std::equal(signature.begin(), signature.end(), file.begin());
}

bool AllocatePicture(SkBitmap& bitmap, int width, int height, bool opaque) {
    return std::min(width, height) > 0 && std::max(width, height) <= MAX_PICTURE_SIDE &&
           width * height <= MAX_PICTURE_PIXELS && bitmap.tryAllocN32Pixels(width, height, opaque);
}

// Skia's BMP codec allocates what the header asks for before it looks any further: the information header, a row of
// the stated width and, for run-length data, the stated file size. These are held to the file and to the largest
// picture first.
bool HasBmpHeaderWithinBounds(std::span<const uint8_t> file) {
    ByteReader reader(file);
    reader.Skip(sizeof(uint16_t));
    const uint32_t fileSize = reader.U32();
    reader.Seek(BMP_FILE_HEADER_SIZE);
    const uint32_t infoSize = reader.U32();
    if (!reader.Ok() || infoSize < BMP_OS2_INFO_SIZE || infoSize > BMP_LARGEST_INFO_SIZE ||
        infoSize - sizeof(uint32_t) > reader.Remaining()) {
        return false;
    }
    int64_t width = 0;
    int64_t height = 0;
    uint32_t compression = 0;
    if (infoSize == BMP_OS2_INFO_SIZE) {
        width = reader.U16();
        height = reader.U16();
    } else {
        width = static_cast<int32_t>(reader.U32());
        height = static_cast<int32_t>(reader.U32());
        reader.Skip(2 * sizeof(uint16_t)); // planes and bits per pixel
        compression = infoSize >= BMP_INFO_SIZE_WITH_COMPRESSION ? reader.U32() : 0;
    }
    const bool runLength = compression == BMP_RLE8 || compression == BMP_RLE4;
    return std::abs(width) <= MAX_PICTURE_SIDE && std::abs(height) <= MAX_PICTURE_SIDE &&
           (!runLength || fileSize <= file.size());
}

bool DecodeWithSkia(std::span<const uint8_t> file, SkBitmap& bitmap) {
    const std::unique_ptr<SkCodec> codec(SkCodec::NewFromStream(new SkMemoryStream(file.data(), file.size())));
    if (!codec) {
        return false;
    }
    const SkImageInfo& info = codec->getInfo();
    return AllocatePicture(bitmap, info.width(), info.height(), info.isOpaque()) &&
           codec->getPixels(bitmap.info(), bitmap.getPixels(), bitmap.rowBytes()) == SkCodec::kSuccess;
}

// Skia's PNG codec leaves libpng by a long jump past the row buffers that it holds, so every damaged or cut-off file
// would leak one. libpng's own reader cleans up after itself.
bool DecodePng(std::span<const uint8_t> file, SkBitmap& bitmap) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        return false;
    }
    const bool opaque = (image.format & PNG_FORMAT_FLAG_ALPHA) == 0;
    image.format = PNG_FORMAT_BGRA;
    if (image.width > INT32_MAX || image.height > INT32_MAX ||
        !AllocatePicture(bitmap, static_cast<int>(image.width), static_cast<int>(image.height), opaque)) {
        png_image_free(&image);
        return false;
    }
    const auto rowComponents = static_cast<png_int_32>(bitmap.rowBytes());
    if (!png_image_finish_read(&image, nullptr, bitmap.getPixels(), rowComponents, nullptr)) {
        return false;
    }
    if (!opaque) {
        auto* pixels = static_cast<SkPMColor*>(bitmap.getPixels());
        for (SkPMColor& pixel : std::span(pixels, bitmap.getSize() / sizeof(SkPMColor))) {
            pixel = SkPreMultiplyARGB(SkGetPackedA32(pixel), SkGetPackedR32(pixel), SkGetPackedG32(pixel),
                                      SkGetPackedB32(pixel));
        }
    }
    return true;
}

// The boot logo's decoder, held to plain JFIF files without restart intervals.
bool DecodeJpegImageRgb(std::span<const uint8_t> file, SkBitmap& bitmap) {
    const auto jpeg = std::make_unique<JpegFile>();
    if (!ParseJpegMarkers(file, *jpeg) || !jpeg->hasJfifMarker || jpeg->hasRestartSegment ||
        !AllocatePicture(bitmap, jpeg->width, jpeg->height, true)) {
        return false;
    }
    const std::span pixels(static_cast<Pixel*>(bitmap.getPixels()), size_t{jpeg->width} * jpeg->height);
    if (!DecodeJpegScan(*jpeg, pixels, jpeg->width)) {
        return false;
    }
    for (Pixel& pixel : pixels) {
        pixel.Reserved = SK_AlphaOPAQUE;
    }
    return true;
}

// Skia would take on further formats, but none that the GUI needs or should trust.
ImageDecoder SelectImageDecoder(std::span<const uint8_t> file) {
    if (StartsWith(file, PNG_SIGNATURE)) {
        return DecodePng;
    }
    if (StartsWith(file, BMP_SIGNATURE)) {
        return HasBmpHeaderWithinBounds(file) ? DecodeWithSkia : nullptr;
    }
    return StartsWith(file, JPEG_SIGNATURE) ? DecodeJpegImageRgb : nullptr;
}

} // namespace

std::unique_ptr<SkBitmap> DecodePicture(std::span<const uint8_t> file) {
    const ImageDecoder decode = SelectImageDecoder(file);
    auto bitmap = std::make_unique<SkBitmap>();
    return decode && decode(file, *bitmap) ? std::move(bitmap) : nullptr;
}
