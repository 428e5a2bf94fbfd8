#include "gui/image/image_decoder.h"

#include "core/image/bmp_format.h"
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
constexpr size_t PNG_CHUNK_TYPE_SIZE = 4;
constexpr size_t PNG_CHUNK_HEADER_SIZE = sizeof(uint32_t) + PNG_CHUNK_TYPE_SIZE;
constexpr size_t PNG_CHUNK_CRC_SIZE = sizeof(uint32_t);
constexpr png_byte PNG_16_BIT_DEPTH = 16;
constexpr uint8_t BMP_FILE_SIGNATURE[] = {'B', 'M'};
constexpr uint8_t JPEG_SIGNATURE[] = {0xFF, 0xD8, 0xFF};

constexpr uint32_t BMP_LARGEST_INFO_SIZE = 124;

static_assert(kN32_SkColorType == kBGRA_8888_SkColorType, "Skia's pixels must be those of the graphics output");

bool StartsWith(std::span<const uint8_t> file, std::span<const uint8_t> signature) {
    return file.size() > signature.size() && std::equal(signature.begin(), signature.end(), file.begin());
}

bool AllocatePicture(SkBitmap& bitmap, int width, int height, bool opaque) {
    return std::min(width, height) > 0 && std::max(width, height) <= MAX_PICTURE_SIDE &&
           width * height <= MAX_PICTURE_PIXELS && bitmap.tryAllocN32Pixels(width, height, opaque);
}

// Whether the codes of a run-length picture set any of its pixels before the end of the bitmap. Skia fills the whole
// picture with transparent black before it reads them, so without one a few bytes would make a picture of nothing at
// whatever size the header states. An encoded run past the end of its row sets nothing, and Skia gives up on an
// absolute run that would cross that end.
bool RunLengthSetsAPixel(ByteSpan codes, const BmpLayout& layout) {
    constexpr uint8_t ESCAPE = 0;
    constexpr uint8_t END_OF_LINE = 0;
    constexpr uint8_t END_OF_BITMAP = 1;
    constexpr uint8_t DELTA = 2;
    // An encoded run of 24-bit pixels holds its blue in the second byte, and green and red after it. The other kinds
    // have the depth of their kind, whatever the header says.
    const size_t runTail = layout.compression == BMP_RUN_LENGTH_24 ? 2 : 0;
    ByteReader reader(codes);
    int64_t x = 0;
    int64_t y = 0;
    while (y < static_cast<int64_t>(layout.Rows())) {
        const uint8_t count = reader.U8();
        const uint8_t code = reader.U8();
        if (!reader.Ok()) {
            return false;
        }
        if (count != ESCAPE) {
            if (x < layout.width) {
                return true;
            }
            reader.Skip(runTail);
        } else if (code == END_OF_LINE) {
            x = 0;
            ++y;
        } else if (code == END_OF_BITMAP) {
            return false;
        } else if (code == DELTA) {
            x += reader.U8();
            y += reader.U8();
        } else {
            return x + code <= layout.width;
        }
    }
    return false;
}

// Skia's BMP codec allocates what the header asks for before it looks any further: the information header, a row of
// the stated width and, for run-length data, the stated file size. These are held to the file and to the largest
// picture first. It would also allocate and clear the whole picture before it finds that rows are missing, or that
// run-length data sets no pixel, so such files are refused here.
bool HasBmpHeaderWithinBounds(std::span<const uint8_t> file) {
    const std::optional<BmpLayout> layout = ReadBmpLayout(file);
    if (!layout || layout->infoSize > BMP_LARGEST_INFO_SIZE ||
        !FitsWithin(BMP_FILE_HEADER_SIZE, layout->infoSize, file.size()) ||
        std::max<size_t>(static_cast<size_t>(std::abs(layout->width)), layout->Rows()) > MAX_PICTURE_SIDE) {
        return false;
    }
    if (layout->HasPlainRows()) {
        return BmpRowsFitInFile(*layout, file.size());
    }
    if (layout->IsRunLength()) {
        return layout->fileSize <= file.size() && layout->pixelOffset < layout->fileSize &&
               RunLengthSetsAPixel(file.subspan(layout->pixelOffset, layout->fileSize - layout->pixelOffset), *layout);
    }
    // Skia refuses every other kind before it allocates anything.
    return true;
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

// The size of the chunk at the start of `rest`, with its length field, type and checksum; 0 when it does not fit in
// what is left of the file.
size_t PngChunkSize(std::span<const uint8_t> rest) {
    ByteReader reader(rest);
    const uint32_t length = reader.U32BigEndian();
    if (!reader.Ok() || reader.Remaining() < PNG_CHUNK_TYPE_SIZE + PNG_CHUNK_CRC_SIZE ||
        length > reader.Remaining() - PNG_CHUNK_TYPE_SIZE - PNG_CHUNK_CRC_SIZE) {
        return 0;
    }
    return PNG_CHUNK_HEADER_SIZE + length + PNG_CHUNK_CRC_SIZE;
}

// Setup shows no text of a picture, and a compressed one may inflate to any size. libpng takes a list of chunk types
// with a 0 after each.
constexpr png_byte PNG_TEXT_CHUNKS[] = "tEXt\0zTXt\0iTXt";
constexpr int PNG_TEXT_CHUNK_COUNT = sizeof(PNG_TEXT_CHUNKS) / (PNG_CHUNK_TYPE_SIZE + 1);

struct PngDecode {
    SkBitmap& bitmap;
    int lastPass = 0;
    bool hasAllRows = false;
};

[[noreturn]] void LeavePngDecode(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Asks libpng for 8-bit blue, green, red and alpha, from the stored samples as they are: a 16-bit sample gives its
// high byte, and no gamma or colour space is applied, whatever the file says of either.
bool SetPngTransforms(png_structp png, png_infop info) {
    const png_byte colorType = png_get_color_type(png, info);
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (png_get_bit_depth(png, info) == PNG_16_BIT_DEPTH) {
        png_set_strip_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    if (hasTransparency) {
        png_set_tRNS_to_alpha(png);
    }
    const bool opaque = (colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency;
    if (opaque) {
        png_set_filler(png, SK_AlphaOPAQUE, PNG_FILLER_AFTER);
    }
    png_set_bgr(png);
    return opaque;
}

PngDecode& PngDecodeOf(png_structp png) {
    return *static_cast<PngDecode*>(png_get_progressive_ptr(png));
}

void StartPngRows(png_structp png, png_infop info) {
    PngDecode& decode = PngDecodeOf(png);
    const bool opaque = SetPngTransforms(png, info);
    decode.lastPass = png_set_interlace_handling(png) - 1;
    png_read_update_info(png, info);
    if (!AllocatePicture(decode.bitmap, static_cast<int>(png_get_image_width(png, info)),
                         static_cast<int>(png_get_image_height(png, info)), opaque)) {
        png_error(png, "picture too large");
    }
}

// Each pass of an interlaced file goes over every row and adds its pixels to what the earlier passes left in the
// bitmap; a row that a pass does not touch comes without pixels.
void StorePngRow(png_structp png, png_bytep row, png_uint_32 y, int pass) {
    PngDecode& decode = PngDecodeOf(png);
    png_progressive_combine_row(png, static_cast<png_bytep>(decode.bitmap.getAddr(0, static_cast<int>(y))), row);
    if (pass == decode.lastPass && y + 1 == static_cast<png_uint_32>(decode.bitmap.height())) {
        decode.hasAllRows = true;
    }
}

// libpng gets the file a chunk at a time, each only when it fits in the file (libpng takes an ancillary chunk's
// stated length for what it must allocate, however little of the file follows), and nothing after the chunk that
// completes the last row: neither compressed data past the rows nor the chunks that follow cost anything, whatever
// they claim. libpng reports every fault by a long jump back to the start of this function, so nothing on the way
// may own memory: the bitmap belongs to the caller, and libpng frees its own buffers with its structures.
bool ReadPngPixels(png_structp png, png_infop info, std::span<const uint8_t> file, const PngDecode& decode) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_user_limits(png, MAX_PICTURE_SIDE, MAX_PICTURE_SIDE);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, PNG_TEXT_CHUNKS, PNG_TEXT_CHUNK_COUNT);
    // libpng only reads what it is handed.
    const auto feed = [&](std::span<const uint8_t> piece) {
        png_process_data(png, info, const_cast<png_bytep>(piece.data()), piece.size());
    };
    feed(file.first(sizeof(PNG_SIGNATURE)));
    for (std::span<const uint8_t> rest = file.subspan(sizeof(PNG_SIGNATURE)); !decode.hasAllRows;) {
        const size_t size = PngChunkSize(rest);
        if (size == 0) {
            return false;
        }
        feed(rest.first(size));
        rest = rest.subspan(size);
    }
    return true;
}

void PremultiplyPixels(SkBitmap& bitmap) {
    auto* pixels = static_cast<SkPMColor*>(bitmap.getPixels());
    for (SkPMColor& pixel : std::span(pixels, bitmap.getSize() / sizeof(SkPMColor))) {
        pixel = SkPreMultiplyARGB(SkGetPackedA32(pixel), SkGetPackedR32(pixel), SkGetPackedG32(pixel),
                                  SkGetPackedB32(pixel));
    }
}

bool DecodePng(std::span<const uint8_t> file, SkBitmap& bitmap) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, LeavePngDecode, IgnorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngDecode decode{.bitmap = bitmap};
    if (info) {
        png_set_progressive_read_fn(png, &decode, StartPngRows, StorePngRow, nullptr);
    }
    const bool decoded = info && ReadPngPixels(png, info, file, decode);
    png_destroy_read_struct(&png, &info, nullptr);
    if (decoded && !bitmap.isOpaque()) {
        PremultiplyPixels(bitmap);
    }
    return decoded;
}

// The boot logo's decoder, held to plain JFIF files without restart intervals.
bool DecodeJpegImageRgb(std::span<const uint8_t> file, SkBitmap& bitmap) {
    const auto jpeg = std::make_unique<JpegFile>();
    if (!ParseJpegMarkers(file, *jpeg) || !jpeg->hasJfifMarker || jpeg->hasRestartSegment || !CanDecodeJpeg(*jpeg) ||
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
    if (StartsWith(file, BMP_FILE_SIGNATURE)) {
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
