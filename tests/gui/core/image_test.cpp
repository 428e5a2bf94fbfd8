#include "gui/image/file_port.h"
#include "gui/image/image_cache.h"
#include "gui/image/image_decoder.h"
#include "platform/protocols/picture_ids.h"
#include "platform/uefi/image.h"
#include "tests/host/firmware.h"
#include "tests/host/memory.h"
#include "tests/host/storage.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/png_files.h"
#include "tests/support/test_images.h"

#include "SkBitmap.h"
#include "SkColorPriv.h"
#include "SkStream.h"

#include <sstream>

namespace host {
namespace {

constexpr EFI_GUID SOME_GUID = "11111111-2222-3333-4444-555555555555"_guid;

// 100 x 50: red at the top left, green at the top right, blue below.
Bytes Sample(const std::string& name) {
    return ReadHostFile(SourcePath("tests/fuzz/seeds/picture/" + name));
}

// A PNG's stored samples, as an independent reader wrote them out: a binary PPM of 8 or 16 bits per sample.
struct StoredSamples {
    int width = 0;
    int height = 0;
    int bytesPerSample = 1;
    Bytes samples;
};

StoredSamples ReadStoredSamples(const std::string& name) {
    const Bytes file = ReadHostFile(SourcePath("tests/gui/core/stored_samples/" + name));
    std::istringstream header(std::string(file.begin(), file.end()));
    std::string magic;
    int largest = 0;
    StoredSamples stored;
    header >> magic >> stored.width >> stored.height >> largest;
    stored.bytesPerSample = largest > UINT8_MAX ? 2 : 1;
    stored.samples.assign(file.begin() + static_cast<ptrdiff_t>(header.tellg()) + 1, file.end());
    return stored;
}

// The largest difference of any colour level from the high byte of the stored sample.
int LargestDifference(const SkBitmap& bitmap, const StoredSamples& stored) {
    int largest = 0;
    const uint8_t* sample = stored.samples.data();
    for (int y = 0; y < stored.height; ++y) {
        for (int x = 0; x < stored.width; ++x) {
            const uint32_t pixel = *bitmap.getAddr32(x, y);
            for (const int level : {SkGetPackedR32(pixel), SkGetPackedG32(pixel), SkGetPackedB32(pixel)}) {
                largest = std::max(largest, std::abs(level - *sample));
                sample += stored.bytesPerSample;
            }
        }
    }
    return largest;
}

class Images : public GuiTest {
protected:
    Images() { view.SetShowImage(true); }

    CImageCache& cache = CImageCache::GetInstance();
    CView& view = AddBox(Content(), {0, 0, 100, 50}, 0);
};

TEST_F(Images, EveryFormatShowsInItsSizeAndColors) {
    EFI_GUID file = SOME_GUID;
    for (const char* name : {"picture.png", "palette.bmp", "444.jpg", "420.jpg"}) {
        SCOPED_TRACE(name);
        ++file.Data1;
        BoardVolume().AddSection(file, EFI_SECTION_RAW, Sample(name));
        view.SetImageResource(file, 0x10000);
        Settle();
        ASSERT_NE(view.GetImage(), nullptr);
        EXPECT_EQ(view.GetImage()->dimensions(), SkISize::Make(100, 50));
        EXPECT_TRUE(IsNearColor(ColorAt(10, 10), 0xFFFF0000, 8));
        EXPECT_TRUE(IsNearColor(ColorAt(99, 10), 0xFF00FF00, 8));
        EXPECT_TRUE(IsNearColor(ColorAt(99, 49), 0xFF0000FF, 8));
    }
}

// The screen takes premultiplied pixels, whether the alpha comes with each pixel or from the palette.
TEST_F(Images, TranslucentPicturesArePremultiplied) {
    const struct {
        const char* name;
        uint32_t second;
    } cases[] = {{"translucent.png", 0}, {"palette_alpha.png", 0xFF0000FF}};
    for (const auto& [name, second] : cases) {
        const std::unique_ptr<SkBitmap> bitmap = DecodePicture(Sample(name));
        ASSERT_NE(bitmap, nullptr) << name;
        EXPECT_FALSE(bitmap->isOpaque()) << name;
        EXPECT_TRUE(IsNearColor(*bitmap->getAddr32(0, 0), 0x80800000, 1)) << name;
        EXPECT_EQ(*bitmap->getAddr32(1, 0), second) << name;
    }
}

// No gamma or colour-space conversion, whatever the file says of its light, and 16-bit samples by their high byte.
TEST_F(Images, PngGivesItsStoredSamples) {
    for (const std::string name : {"sixteen_bit", "linear_gamma"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<SkBitmap> bitmap = DecodePicture(Sample(name + ".png"));
        const StoredSamples stored = ReadStoredSamples(name + ".ppm");
        ASSERT_NE(bitmap, nullptr);
        ASSERT_EQ(bitmap->dimensions(), SkISize::Make(stored.width, stored.height));
        ASSERT_EQ(stored.samples.size(), size_t{3} * stored.bytesPerSample * stored.width * stored.height);
        EXPECT_TRUE(bitmap->isOpaque());
        EXPECT_LE(LargestDifference(*bitmap, stored), 1);
    }
}

// Layouts that the board's pictures do not use, each checked pixel by pixel against the pattern that made the file.
TEST_F(Images, PngOfEveryLayoutGivesItsPattern) {
    const struct {
        const char* name;
        bool opaque;
        SkPMColor (*pattern)(int x, int y);
    } cases[] = {
        // 16-bit grey and alpha, Adam7-interlaced.
        {"grey_alpha_interlaced.png", false,
         [](int x, int y) {
             const auto grey = static_cast<U8CPU>(28 * x);
             return SkPreMultiplyARGB(static_cast<U8CPU>(255 - 20 * y), grey, grey, grey);
         }},
        // Four 2-bit grey pixels to a byte.
        {"grey_two_bit.png", true,
         [](int x, int y) {
             const auto grey = static_cast<U8CPU>((x + y) % 4 * 85);
             return SkPackARGB32(SK_AlphaOPAQUE, grey, grey, grey);
         }},
    };
    for (const auto& [name, opaque, pattern] : cases) {
        SCOPED_TRACE(name);
        const std::unique_ptr<SkBitmap> bitmap = DecodePicture(Sample(name));
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->isOpaque(), opaque);
        for (int y = 0; y < bitmap->height(); ++y) {
            for (int x = 0; x < bitmap->width(); ++x) {
                ASSERT_EQ(*bitmap->getAddr32(x, y), pattern(x, y)) << x << ", " << y;
            }
        }
    }
}

// The file's one chunk after the header claims a gigabyte; 57 bytes are all there is.
TEST_F(Images, PngChunkLongerThanTheFileIsRefusedWithoutAllocatingIt) {
    constexpr size_t LARGEST_EXPECTED_BLOCK = 64 * 1024;
    const Bytes file = Sample("long_chunk.png");
    ResetHeapPeak();
    EXPECT_EQ(DecodePicture(file), nullptr);
    EXPECT_LT(LargestHeapBlock(), LARGEST_EXPECTED_BLOCK);
}

// The luminance of the first file names the second pair of Huffman tables and the chrominance the first; it holds the
// pixels of the file that it was made from. The others claim 8192 x 8192 and 4096 x 4096 pixels over a scan of two
// bytes, and a width of 0.
TEST_F(Images, JpegIsDrawnAsAnIndependentDecoderDrawsItOrRefused) {
    const auto file = [](const std::string& name) {
        return ReadHostFile(SourcePath("tests/core/image/files/" + name));
    };
    constexpr double LEAST_DECIBELS = 44;
    const std::unique_ptr<SkBitmap> bitmap = DecodePicture(file("components_name_swapped_tables.jpg"));
    ASSERT_NE(bitmap, nullptr);
    DecodedImage ours;
    ASSERT_EQ(ours.Allocate(bitmap->width(), bitmap->height()), EFI_SUCCESS);
    for (size_t i = 0; i < ours.pixels.size(); ++i) {
        const SkPMColor color = *bitmap->getAddr32(static_cast<int>(i % ours.width), static_cast<int>(i / ours.width));
        ours.pixels[i] = {.Blue = static_cast<uint8_t>(SkGetPackedB32(color)),
                          .Green = static_cast<uint8_t>(SkGetPackedG32(color)),
                          .Red = static_cast<uint8_t>(SkGetPackedR32(color)),
                          .Reserved = 0};
    }
    EXPECT_GE(PeakSignalToNoise(ours, ReadPpmImage(file("setup_screen_q100.ppm"))), LEAST_DECIBELS);

    constexpr size_t LARGEST_EXPECTED_BLOCK = 64 * 1024;
    constexpr size_t FRAME_HEIGHT = 163; // in the hand-made files, with the width after it
    const Bytes claimsLargest = file("claims_8192_square_in_625_bytes.jpg");
    Bytes claimsLarge = claimsLargest;
    for (const size_t at : {FRAME_HEIGHT, FRAME_HEIGHT + 2}) {
        claimsLarge[at] = 0x10;
    }
    for (const Bytes& refused : {claimsLargest, claimsLarge, file("frame_width_0.jpg")}) {
        ResetHeapPeak();
        EXPECT_EQ(DecodePicture(refused), nullptr) << refused.size();
        EXPECT_LT(LargestHeapBlock(), LARGEST_EXPECTED_BLOCK) << refused.size();
    }
}

// Each claims 4096 x 4096 pixels in a few bytes: one without rows, at 24 or 32 bits and stored either way up, and
// run-length data that sets no pixel, with 8 or 4 bits, as it ends at once or runs out after an end of line.
TEST_F(Images, BmpWhoseDataCannotFillItsSizeIsRefusedWithoutAllocatingIt) {
    constexpr size_t LARGEST_EXPECTED_BLOCK = 64 * 1024;
    constexpr size_t DEPTH = 28;
    constexpr size_t HEIGHT = 22;
    constexpr size_t COMPRESSION = 30;
    constexpr size_t RUN_LENGTH_CODES = 58;
    const Bytes withoutRows = Sample("rows_missing.bmp");
    const Bytes endOnly = Sample("run_length_end_only.bmp");
    const auto changed = [](Bytes file, size_t at, std::initializer_list<uint8_t> bytes) {
        std::ranges::copy(bytes, file.begin() + static_cast<ptrdiff_t>(at));
        return file;
    };
    const Bytes refused[] = {
        withoutRows,
        changed(withoutRows, DEPTH, {32}),
        changed(withoutRows, HEIGHT, {0x00, 0xF0, 0xFF, 0xFF}),
        endOnly,
        changed(changed(endOnly, DEPTH, {4}), COMPRESSION, {2}),
        changed(endOnly, RUN_LENGTH_CODES, {0, 0}),
    };
    for (const Bytes& file : refused) {
        ResetHeapPeak();
        EXPECT_EQ(DecodePicture(file), nullptr) << &file - refused;
        EXPECT_LT(LargestHeapBlock(), LARGEST_EXPECTED_BLOCK) << &file - refused;
    }
}

// 4 x 3: a skip and a run of three reds in the bottom row, blue, green, green and blue as single pixels above it, and
// the top row left empty by the end of the bitmap.
TEST_F(Images, RunLengthBmpShowsItsRunsAndLeavesTheRestClear) {
    const std::unique_ptr<SkBitmap> bitmap = DecodePicture(Sample("run_length.bmp"));
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->dimensions(), SkISize::Make(4, 3));
    constexpr SkPMColor CLEAR = 0;
    constexpr SkPMColor RED = 0xFFFF0000;
    constexpr SkPMColor GREEN = 0xFF00FF00;
    constexpr SkPMColor BLUE = 0xFF0000FF;
    const SkPMColor expected[3][4] = {
        {CLEAR, CLEAR, CLEAR, CLEAR},
        {BLUE, GREEN, GREEN, BLUE},
        {CLEAR, RED, RED, RED},
    };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(*bitmap->getAddr32(x, y), expected[y][x]) << x << ", " << y;
        }
    }
}

testing::AssertionResult ShowsPattern(const SkBitmap* bitmap, int width, int height) {
    if (!bitmap || bitmap->dimensions() != SkISize::Make(width, height)) {
        return testing::AssertionFailure() << "not decoded in its size";
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (*bitmap->getAddr32(x, y) != PatternAt(x, y)) {
                return testing::AssertionFailure() << "wrong at " << x << ", " << y;
            }
        }
    }
    return testing::AssertionSuccess();
}

// The decoder stops at the last row, which an interlaced file reaches in its last pass, whichever passes its size
// leaves empty.
TEST_F(Images, PngOfEverySmallSizeEndsAtItsLastRow) {
    for (const int width : {1, 2, 3, 4, 5, 8, 9, 17}) {
        for (const int height : {1, 2, 3, 5, 8, 9, 16}) {
            for (const bool interlaced : {false, true}) {
                EXPECT_TRUE(
                    ShowsPattern(DecodePicture(WritePatternPng(width, height, interlaced)).get(), width, height))
                    << width << " x " << height << (interlaced ? " interlaced" : "");
            }
        }
    }
}

// Text that inflates to far more than the file holds: 1,000 chunks of 8 MiB each, and one of each compressed kind
// whose text libpng would keep a copy of.
TEST_F(Images, PngTextIsNeverInflated) {
    constexpr size_t LARGEST_EXPECTED_BLOCK = 1024 * 1024;
    constexpr size_t KEPT_TEXT = 4 * 1024 * 1024;
    Bytes keptTexts = CompressedTextChunk("zTXt", KEPT_TEXT);
    const Bytes internationalText = CompressedTextChunk("iTXt", KEPT_TEXT);
    keptTexts.insert(keptTexts.end(), internationalText.begin(), internationalText.end());
    for (const Bytes& file : {PngWithThousandTexts(), PatternPngWith(4, 4, keptTexts)}) {
        ResetHeapPeak();
        EXPECT_TRUE(ShowsPattern(DecodePicture(file).get(), 4, 4)) << file.size();
        EXPECT_LT(LargestHeapBlock(), LARGEST_EXPECTED_BLOCK) << file.size();
    }
}

// The last of the chunks that hold the data past the rows has a wrong checksum: a decoder that reads no further than
// the chunk with the last row never sees it.
TEST_F(Images, PngEndsAtItsLastRow) {
    EXPECT_TRUE(ShowsPattern(DecodePicture(PngWithDataPastItsRows()).get(), 16, 16));
}

TEST_F(Images, UnsupportedAndTruncatedFilesAreRefused) {
    Bytes withoutJfif = Sample("444.jpg");
    withoutJfif[3] = 0xE1;
    Bytes withRestart = Sample("444.jpg");
    withRestart.insert(withRestart.begin() + 2, {0xFF, 0xDD, 0, 4, 0, 0});
    for (const Bytes& file : {Sample("422.jpg"), Sample("progressive.jpg"), withoutJfif, withRestart, Bytes(64)}) {
        EXPECT_EQ(DecodePicture(file), nullptr);
    }

    // Each cut is a block of its own, so that the sanitizer sees any read past it. Only a trailer may be missing.
    constexpr size_t LONGEST_TRAILER = 24;
    for (const char* name : {"420.jpg", "picture.png", "true_color.bmp"}) {
        const Bytes whole = Sample(name);
        for (size_t size = 0; size < whole.size(); ++size) {
            const bool decoded = DecodePicture(Bytes(whole.begin(), whole.begin() + size)) != nullptr;
            EXPECT_TRUE(!decoded || whole.size() - size <= LONGEST_TRAILER) << name << " cut to " << size;
        }
    }
}

// The decoders must give back all they took, also when a file turns out damaged half-way through its pixels.
TEST_F(Images, DamagedFilesAreRefusedWithoutKeepingMemory) {
    Bytes badChecksum = Sample("picture.png");
    const auto data = std::search(badChecksum.begin(), badChecksum.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(data, badChecksum.end());
    data[8] ^= 0xFF;
    Bytes hugeHeader = Sample("palette.bmp");
    hugeHeader[17] = 0xFF;
    Bytes wideRows = Sample("true_color.bmp");
    wideRows[21] = 0x7F;

    const size_t before = HeapBytesInUse();
    for (const Bytes& file : {badChecksum, hugeHeader, wideRows}) {
        EXPECT_EQ(DecodePicture(file), nullptr);
    }
    EXPECT_EQ(HeapBytesInUse(), before);
}

TEST_F(Images, FileIsFoundOnAnyFileSystemAndReadOnceAndSoIsAFailure) {
    FileSystem::AddUsbStick(0);
    FileSystem& second = FileSystem::AddUsbStick(1);
    second.WriteFile("x.png", Sample("picture.png"));
    second.WriteFile("damaged.png", Sample("long_chunk.png"));
    view.SetImagePath("file://x.png");
    Settle();
    EXPECT_EQ(ColorAt(10, 10), 0xFFFF0000);

    const size_t reads = second.readCount;
    EXPECT_EQ(cache.GetByPath("file://x.png"), view.GetImage());
    EXPECT_EQ(second.readCount, reads);
    EXPECT_EQ(second.openFileCount, 0U);

    // Neither a damaged file nor a missing one is looked for again, even when the missing one turns up later.
    for (const char* path : {"file://damaged.png", "file://missing.png"}) {
        EXPECT_EQ(cache.GetByPath(path), nullptr) << path;
    }
    const size_t readsOfFailures = second.readCount;
    EXPECT_GT(readsOfFailures, reads);
    second.WriteFile("missing.png", Sample("picture.png"));
    for (const char* path : {"file://damaged.png", "file://missing.png"}) {
        EXPECT_EQ(cache.GetByPath(path), nullptr) << path;
    }
    EXPECT_EQ(second.readCount, readsOfFailures);
    EXPECT_EQ(cache.GetByPath("file://" + std::string(300, 'x')), nullptr);
}

TEST_F(Images, SetIsNotPartOfTheKeyAndPixelsAreAlwaysRenewed) {
    const SkBitmap* hand = cache.GetByResource(GUI_IMAGE_SET_GUID, PICTURE_CURSOR_HAND);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(cache.GetByResource(SOME_GUID, PICTURE_CURSOR_HAND), hand);
    EXPECT_EQ(cache.GetByResource(GUI_IMAGE_SET_GUID, PICTURE_SEQUENCE_A_FRAMES - 1), nullptr);
    EXPECT_EQ(cache.GetByResource(GUI_IMAGE_SET_GUID, 0xFFFF), nullptr);

    view.SetImagePixels(std::vector<uint32_t>(100 * 60, 0xFFFF0000), SOME_GUID);
    Settle();
    view.SetImagePixels(std::vector<uint32_t>(100, 0xFF00FF00), SOME_GUID);
    Settle();
    EXPECT_EQ(FindInk({0, 0, 200, 200}), (Rect{0, 0, 100, 1}));
}

TEST(FilePort, SearchesTheDriversOwnFileSystemFirstThenANamedOneThenAll) {
    std::vector<FileSystem*> systems;
    for (uint8_t index = 0; index < 12; ++index) {
        systems.push_back(&FileSystem::AddUsbStick(index));
        systems.back()->WriteFile("everywhere", Bytes(index));
    }
    systems[11]->WriteFile("last", Bytes(5));
    EXPECT_EQ(OpenPortFile("FILE://everywhere")->GetSize(), 0U);

    HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle)->DeviceHandle = systems[2]->Handle();
    EXPECT_EQ(OpenPortFile("file://everywhere")->GetSize(), 2U);
    EXPECT_EQ(OpenPortFile("file://FS10:\\everywhere")->GetSize(), 10U);
    EXPECT_EQ(OpenPortFile("file://" + std::string(600, 'x')), nullptr);

    std::array<uint8_t, 8> buffer;
    EXPECT_EQ(ReadPortFile(*OpenPortFile("file://last"), buffer), 5U);
}

TEST(FilePort, BuiltInFileReadsAllOrNothing) {
    EXPECT_EQ(OpenPortFile("droidsans.ttf"), nullptr);
    SkFILEStream stream(BUILT_IN_FONT_NAME);
    ASSERT_TRUE(stream.isValid());
    std::array<uint8_t, 10> buffer;
    EXPECT_EQ(stream.skip(4), 4U);
    EXPECT_EQ(stream.skip(4), 4U);
    EXPECT_EQ(stream.getPosition(), 8U);
    EXPECT_TRUE(stream.seek(stream.getLength() - 6));
    EXPECT_EQ(stream.read(buffer.data(), 10), 0U);
    EXPECT_EQ(stream.read(buffer.data(), 6), 6U);
    EXPECT_TRUE(stream.isAtEnd());
}

} // namespace
} // namespace host
