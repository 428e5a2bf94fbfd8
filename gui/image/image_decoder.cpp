#include "gui/image/image_decoder.h"

#include "core/image/jpeg_decoder.h"

#include "SkBitmap.h"
#include "SkCodec.h"
#include "SkStream.h"

#include <algorithm>

namespace {

using ImageDecoder = bool (*)(std::span<const uint8_t> file, SkBitmap& bitmap);

constexpr int MAX_PICTURE_SIDE = 8192;
constexpr int MAX_PICTURE_PIXELS = 4096 * 4096;

constexpr uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t BMP_SIGNATURE[] = {'B', 'M'};
constexpr uint8_t JPEG_SIGNATURE[] = {0xFF, 0xD8, 0xFF};

static_assert(kN32_SkColorType == kBGRA_8888_SkColorType, "Skia's pixels must be those of the graphics output");

bool StartsWith(std::span<const uint8_t> file, std::span<const uint8_t> signature) {
    return file.size() > signature.size() && std::equal(signature.begin(), signature.end(), file.begin());
}

bool AllocatePicture(SkBitmap& bitmap, int width, int height, bool opaque) {
    return std::min(width, height) > 0 && std::max(width, height) <= MAX_PICTURE_SIDE &&
           width * height <= MAX_PICTURE_PIXELS && bitmap.tryAllocN32Pixels(width, height, opaque);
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
    if (StartsWith(file, PNG_SIGNATURE) || StartsWith(file, BMP_SIGNATURE)) {
        return DecodeWithSkia;
    }
    return StartsWith(file, JPEG_SIGNATURE) ? DecodeJpegImageRgb : nullptr;
}

} // namespace

std::unique_ptr<SkBitmap> DecodePicture(std::span<const uint8_t> file) {
    const ImageDecoder decode = SelectImageDecoder(file);
    auto bitmap = std::make_unique<SkBitmap>();
    return decode && decode(file, *bitmap) ? std::move(bitmap) : nullptr;
}
