#include <cmath>

#include <gmock/gmock.h>

#include "core/image/bmp_decoder.h"
#include "core/image/bmp_format.h"
#include "core/image/jpeg_decoder.h"
#include "tests/host/memory.h"
#include "tests/support/post_fixture.h"
#include "tests/support/test_images.h"

namespace host {
namespace {

using testing::ElementsAre;

Bytes ImageFile(const std::string& name) {
    return ReadHostFile(SourcePath("tests/core/image/files/" + name));
}

constexpr Pixel FIRST = ToPixel(0x102030);
constexpr Pixel SECOND = ToPixel(0xA0B0C0);

// 3 x 2 pixels, with a palette of the two colours.
Bytes SmallBmp(
    uint16_t bits, const Bytes& rows, void (*damage)(BMP_HEADER&) = [](BMP_HEADER&) {}) {
    BMP_HEADER header{.Signature = BMP_SIGNATURE,
                      .PixelOffset = sizeof(BMP_HEADER) + 2 * sizeof(Pixel),
                      .InfoSize = BMP_INFO_HEADER_SIZE,
                      .Width = 3,
                      .Height = 2,
                      .BitsPerPixel = bits};
    damage(header);
    return Join({AsBytes(header), AsBytes(FIRST), AsBytes(SECOND), rows});
}

TEST(BmpDecoder, ReadsEveryDepthBottomUpAndSkipsThePadding) {
    const Bytes a = {0x30, 0x20, 0x10};
    const Bytes b = {0xC0, 0xB0, 0xA0};
    const Bytes junk = {0xFF};
    const std::pair<uint16_t, Bytes> cases[] = {
        {1, {0x3F, 9, 9, 9, 0xDF, 9, 9, 9}},
        {4, {0x00, 0x1F, 9, 9, 0x11, 0x0F, 9, 9}},
        {8, {0, 0, 1, 9, 1, 1, 0, 9}},
        {24, Join({a, a, b, junk, junk, junk, b, b, a, junk, junk, junk})},
        {32, Join({a, junk, a, junk, b, junk, b, junk, b, junk, a, junk})},
    };
    for (const auto& [bits, rows] : cases) {
        DecodedImage image;
        ASSERT_EQ(DecodeBmpImage(SmallBmp(bits, rows), image), EFI_SUCCESS) << bits;
        EXPECT_THAT(std::vector(image.pixels.begin(), image.pixels.end()),
                    ElementsAre(SECOND, SECOND, FIRST, FIRST, FIRST, SECOND))
            << bits;
    }
}

TEST(BmpDecoder, RefusesWhatItCannotRead) {
    const Bytes rows(8);
    const Bytes files[] = {
        SmallBmp(16, Bytes(16)),
        SmallBmp(8, Bytes(7)),
        SmallBmp(8, rows, [](BMP_HEADER& header) { header.InfoSize = 12; }),
        SmallBmp(8, rows, [](BMP_HEADER& header) { header.Compression = 1; }),
        SmallBmp(8, rows, [](BMP_HEADER& header) { header.Height = -2; }),
        SmallBmp(8, rows, [](BMP_HEADER& header) { header.PixelOffset = UINT32_MAX; }),
        SmallBmp(8, rows, [](BMP_HEADER& header) { header.Width = 0; }),
        SmallBmp(8, rows, [](BMP_HEADER& header) { header.Height = 0; }),
    };
    const size_t blocks = PoolBlockCount();
    for (const Bytes& file : files) {
        DecodedImage image;
        EXPECT_EQ(DecodeBmpImage(file, image), EFI_UNSUPPORTED) << &file - files;
        EXPECT_EQ(PoolBlockCount(), blocks);
    }
}

// The palette ends at its count, and where the pixel data starts when the header counts none.
TEST(BmpDecoder, PixelsPastThePaletteAreBlack) {
    constexpr Pixel BLACK{};
    const Bytes rows = {0, 1, 2, 9, 2, 1, 0, 9};
    const std::tuple<const char*, void (*)(BMP_HEADER&), std::vector<Pixel>> cases[] = {
        {"none counted", [](BMP_HEADER&) {}, {BLACK, SECOND, FIRST, FIRST, SECOND, BLACK}},
        {"one counted",
         [](BMP_HEADER& header) { header.ColorCounts[0] = 1; },
         {BLACK, BLACK, FIRST, FIRST, BLACK, BLACK}},
    };
    for (const auto& [name, count, pixels] : cases) {
        DecodedImage image;
        ASSERT_EQ(DecodeBmpImage(SmallBmp(8, rows, count), image), EFI_SUCCESS) << name;
        EXPECT_EQ(std::vector(image.pixels.begin(), image.pixels.end()), pixels) << name;
    }
}

// Files that other programs wrote, each beside the pixels that an independent decoder read from it: a palette after
// a 124-byte information header, and pixels that name entries past the palette's count of 2.
TEST(BmpDecoder, AgreesWithAnIndependentDecoderOnFilesFromElsewhere) {
    for (const std::string name : {"palette_after_large_header", "index_past_palette_count"}) {
        DecodedImage ours;
        ASSERT_EQ(DecodeBmpImage(ImageFile(name + ".bmp"), ours), EFI_SUCCESS) << name;
        const DecodedImage theirs = ReadPpmImage(ImageFile(name + ".ppm"));
        ASSERT_EQ(std::pair(ours.width, ours.height), std::pair(theirs.width, theirs.height)) << name;
        int distance = 0;
        for (size_t i = 0; i < ours.pixels.size(); ++i)
            distance = std::max(distance, ColorDistance(ours.pixels[i], theirs.pixels[i]));
        EXPECT_LE(distance, 1) << name;
    }
}

// Smooth in all three channels, and no multiple of a block in either direction.
Bytes PhotoLikeBmp() {
    DecodedImage image;
    image.Allocate(100, 60);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const auto wave = [x = i % 100, y = i / 100](double alongX, double alongY) {
            return static_cast<uint8_t>(128 + 110 * std::sin(x * alongX + y * alongY));
        };
        image.pixels[i] = {wave(0.11, 0.02), wave(0.3, 0.2), wave(0.01, 0.13), 0};
    }
    return ToBytes(EncodeBmpImage(image));
}

TEST(JpegDecoder, StaysCloseToAnIndependentDecoder) {
    for (const char* options : {"-sample 1x1 -quality 95", "-sample 2x2", "-sample 2x2 -restart 4B",
                                "-sample 1x1 -restart 1 -optimize", "-quality 20 -baseline", "-qslots 1,0,0"}) {
        const Bytes jpeg = Convert(PhotoLikeBmp(), std::string("cjpeg ") + options);
        DecodedImage ours;
        DecodedImage theirs;
        ASSERT_EQ(DecodeJpegImage(jpeg, ours), EFI_SUCCESS) << options;
        ASSERT_EQ(DecodeBmpImage(Convert(jpeg, "djpeg -bmp -nosmooth"), theirs), EFI_SUCCESS);
        ASSERT_EQ(std::pair(ours.width, ours.height), std::pair(theirs.width, theirs.height));
        // The 14-bit transform and the colour conversion differ from the other decoder's arithmetic in single pixels.
        std::vector<int> distances;
        for (size_t i = 0; i < ours.pixels.size(); ++i)
            distances.push_back(ColorDistance(ours.pixels[i], theirs.pixels[i]));
        std::sort(distances.begin(), distances.end());
        EXPECT_LE(distances[distances.size() / 2], 2) << options;
        EXPECT_LE(distances.back(), 8) << options;
    }
}

// At quality 100 the quantisation hardly loses anything, so what remains is how the transform rounds. In the second
// file the luminance names the second pair of Huffman tables and the chrominance the first; its pixels are the same.
TEST(JpegDecoder, RoundsAsCloselyAsAnIndependentDecoderAtFullQuality) {
    constexpr double LEAST_DECIBELS = 44;
    const DecodedImage theirs = ReadPpmImage(ImageFile("setup_screen_q100.ppm"));
    for (const std::string name : {"setup_screen_q100", "components_name_swapped_tables"}) {
        DecodedImage ours;
        ASSERT_EQ(DecodeJpegImage(ImageFile(name + ".jpg"), ours), EFI_SUCCESS) << name;
        EXPECT_GE(PeakSignalToNoise(ours, theirs), LEAST_DECIBELS) << name;
    }
}

// Where the `nth` (from 0) segment with this marker starts.
size_t SegmentOffset(const Bytes& file, uint8_t marker, size_t nth = 0) {
    const uint8_t prefix[] = {JPEG_MARKER_PREFIX, marker};
    auto at = file.begin() - 1;
    for (size_t i = 0; i <= nth; ++i) {
        at = std::search(at + 1, file.end(), std::begin(prefix), std::end(prefix));
        if (at == file.end())
            Fatal("no such segment");
    }
    return at - file.begin();
}

constexpr size_t SCAN_HEADER_SIZE = 14;

// `file` with `scan` in place of its entropy-coded data.
Bytes WithScan(const Bytes& file, const Bytes& header, const Bytes& scan) {
    const auto start = file.begin() + SegmentOffset(file, JPEG_MARKER_SOS);
    return Join({Bytes(file.begin(), start), header, scan, Bytes{JPEG_MARKER_PREFIX, JPEG_MARKER_EOI}});
}

TEST(JpegDecoder, RefusesOtherShapesAndEveryCutOffFile) {
    DecodedImage image;
    for (const char* options : {"-progressive", "-sample 2x1", "-grayscale", "-arithmetic"})
        EXPECT_EQ(DecodeJpegImage(Convert(PhotoLikeBmp(), std::string("cjpeg ") + options), image), EFI_UNSUPPORTED)
            << options;
    EXPECT_EQ(DecodeJpegImage(ImageFile("frame_width_0.jpg"), image), EFI_UNSUPPORTED);

    const Bytes whole = Convert(TwoColorBmp(20, 20), "cjpeg");
    // A table under an id that no component reads, or of 16-bit values, leaves one that a component reads undefined.
    constexpr size_t TABLE_ID = 4;
    const std::tuple<uint8_t, size_t, uint8_t> tables[] = {
        {JPEG_MARKER_DQT, 1, 2}, {JPEG_MARKER_DQT, 0, 0x10}, {JPEG_MARKER_DHT, 3, 0x12}, {JPEG_MARKER_DHT, 0, 0x20}};
    for (const auto& [marker, nth, id] : tables) {
        Bytes file = whole;
        file[SegmentOffset(file, marker, nth) + TABLE_ID] = id;
        EXPECT_EQ(DecodeJpegImage(file, image), EFI_UNSUPPORTED) << int(id);
    }
    // A frame of no height, components that name tables that the file does not define, and a scan whose components
    // are not the frame's, each by the byte that says so.
    constexpr size_t HEIGHT = 5;
    constexpr size_t CR_QUANTIZATION = 18;
    constexpr size_t CB_ID = 7;
    constexpr size_t Y_HUFFMAN = 6;
    const std::tuple<uint8_t, size_t, Bytes> fields[] = {
        {JPEG_MARKER_SOF0, HEIGHT, {0, 0}},         {JPEG_MARKER_SOF0, CR_QUANTIZATION, {3}},
        {JPEG_MARKER_SOF0, CR_QUANTIZATION, {255}}, {JPEG_MARKER_SOS, Y_HUFFMAN, {0x33}},
        {JPEG_MARKER_SOS, Y_HUFFMAN, {0x02}},       {JPEG_MARKER_SOS, CB_ID, {9}},
    };
    for (const auto& [marker, offset, bytes] : fields) {
        Bytes file = whole;
        std::copy(bytes.begin(), bytes.end(), file.begin() + SegmentOffset(file, marker) + offset);
        EXPECT_EQ(DecodeJpegImage(file, image), EFI_UNSUPPORTED) << int(marker) << " +" << offset;
    }
    // Every table is there, but the first scan holds the luminance alone.
    const Bytes firstScan(whole.begin() + SegmentOffset(whole, JPEG_MARKER_SOS) + SCAN_HEADER_SIZE, whole.end() - 2);
    const Bytes luminanceScan = {JPEG_MARKER_PREFIX, JPEG_MARKER_SOS, 0, 8, 1, 1, 0x00, 0, 63, 0};
    EXPECT_EQ(DecodeJpegImage(WithScan(whole, luminanceScan, firstScan), image), EFI_UNSUPPORTED);

    constexpr size_t END_MARKER_SIZE = 2;
    for (size_t size = 0; size < whole.size() - END_MARKER_SIZE; ++size)
        EXPECT_EQ(DecodeJpegImage(ToBytes(ByteSpan(whole).first(size)), image), EFI_UNSUPPORTED) << size;
}

// Each block takes at least the bits of its shortest DC and AC codes, so a scan shorter than that for every block of
// the frame is no whole picture and gets no pixels. The first file claims 8192 x 8192 pixels over two bytes of scan;
// the others are a real scan under a frame that claims more than it holds, with and without its end marker.
TEST(JpegDecoder, RefusesAScanTooShortForItsFrameBeforeAllocatingPixels) {
    constexpr size_t LARGEST_EXPECTED_BLOCK = 64 * 1024;
    constexpr size_t HEIGHT = 5;
    Bytes claimsMore = Convert(TwoColorBmp(64, 64), "cjpeg -sample 2x2");
    claimsMore[SegmentOffset(claimsMore, JPEG_MARKER_SOF0) + HEIGHT] = 0x10; // 4,160 rows
    const Bytes withoutEnd(claimsMore.begin(), claimsMore.end() - 2);
    for (const Bytes& file : {ImageFile("claims_8192_square_in_625_bytes.jpg"), claimsMore, withoutEnd}) {
        DecodedImage image;
        ResetHeapPeak();
        EXPECT_EQ(DecodeJpegImage(file, image), EFI_UNSUPPORTED) << file.size();
        EXPECT_LT(LargestHeapBlock(), LARGEST_EXPECTED_BLOCK) << file.size();
    }
}

// A flat picture takes the fewest bits that an encoder can give its blocks: one for the DC and one for the AC code,
// once the tables hold just the codes that it uses.
TEST(JpegDecoder, DecodesTheFlattestPictureThatAnEncoderMakes) {
    DecodedImage flat;
    flat.Allocate(1001, 999);
    std::fill(flat.pixels.begin(), flat.pixels.end(), ToPixel(0x808080));
    for (const char* sampling : {"1x1", "2x2"}) {
        const Bytes jpeg = Convert(ToBytes(EncodeBmpImage(flat)), std::string("cjpeg -optimize -sample ") + sampling);
        DecodedImage image;
        ASSERT_EQ(DecodeJpegImage(jpeg, image), EFI_SUCCESS) << sampling;
        EXPECT_LE(ColorDistance(image.pixels.back(), ToPixel(0x808080)), 2) << sampling;
    }
}

// The first MCU's data is all ones, which no canonical code uses. Each of its symbols fails after 16 bits, its six
// blocks take 24 bytes, and the next restart marker brings the decoder back in step.
TEST(JpegDecoder, DamagedScanDataOnlySpoilsItsRestartInterval) {
    constexpr size_t ONES_BYTES = 24;
    const Bytes jpeg = Convert(TwoColorBmp(20, 20), "cjpeg -sample 2x2 -restart 1B");
    const size_t start = SegmentOffset(jpeg, JPEG_MARKER_SOS) + SCAN_HEADER_SIZE;
    Bytes damaged(jpeg.begin(), jpeg.begin() + start);
    for (size_t i = 0; i < ONES_BYTES; ++i)
        damaged.insert(damaged.end(), {JPEG_MARKER_PREFIX, 0});
    damaged.insert(damaged.end(), jpeg.begin() + SegmentOffset(jpeg, JPEG_MARKER_RST0), jpeg.end());

    DecodedImage image;
    ASSERT_EQ(DecodeJpegImage(damaged, image), EFI_SUCCESS);
    EXPECT_EQ(image.pixels[0], ToPixel(0x808080));
    EXPECT_LE(ColorDistance(image.pixels[19], ToPixel(RIGHT_COLOR)), 8);
    EXPECT_LE(ColorDistance(image.pixels.back(), ToPixel(RIGHT_COLOR)), 8);
}

TEST(JpegDecoder, UsesTheCallersBufferOnlyWhenItIsLargeEnough) {
    const Bytes jpeg = Convert(TwoColorBmp(20, 10), "cjpeg");
    std::vector<Pixel> buffer(200);
    DecodedImage image;
    EXPECT_EQ(DecodeJpegImage(jpeg, image, std::span(buffer).first(199)), EFI_BUFFER_TOO_SMALL);
    EXPECT_EQ(image.width * image.height, 200U);
    ASSERT_EQ(DecodeJpegImage(jpeg, image, buffer), EFI_SUCCESS);
    EXPECT_LE(ColorDistance(buffer.back(), ToPixel(RIGHT_COLOR)), 8);
}

} // namespace
} // namespace host
