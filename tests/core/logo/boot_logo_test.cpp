#include "core/image/bmp_decoder.h"
#include "core/logo/bgrt.h"
#include "core/logo/image_drawing.h"
#include "tests/host/hii.h"
#include "tests/host/reports.h"
#include "tests/host/variables.h"
#include "tests/support/post_fixture.h"
#include "tests/support/test_images.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

// The smallest rectangle around all that is not black.
ScreenRect LitArea() {
    size_t left = SIZE_MAX;
    size_t top = SIZE_MAX;
    size_t right = 0;
    size_t bottom = 0;
    for (size_t i = 0; i < FramePixels().size(); ++i) {
        if (FramePixels()[i] == Pixel{})
            continue;
        left = std::min(left, i % FrameSize().width);
        right = std::max(right, i % FrameSize().width + 1);
        top = std::min(top, i / FrameSize().width);
        bottom = i / FrameSize().width + 1;
    }
    return bottom == 0 ? ScreenRect{} : ScreenRect{left, top, right - left, bottom - top};
}

BGRT_TABLE PublishedBgrt() {
    EXPECT_EQ(AcpiTables().size(), 1U);
    EXPECT_EQ(Sum8(AsBytes(*gBgrtTable)), 0);
    return ReadAt<BGRT_TABLE>(AcpiTables().begin()->second).value();
}

class BootLogo : public PostTest {
protected:
    BootLogo() { StoreSetupByte(offsetof(SETUP_VARIABLE, ShowSetupHint), 0); }

    static void UseLogo(QUIET_BOOT_MODE mode, const Bytes& file, const EFI_GUID& name = DEFAULT_LOGO_FILE_GUID) {
        StoreQuietBoot(mode);
        BoardVolume().RemoveFile(name);
        BoardVolume().AddSection(name, EFI_SECTION_RAW, file);
    }

    void AttachMonitor(uint32_t width, uint32_t height, uint32_t edidSize = 128) {
        m_edidBytes[24] = 0x02;
        m_edidBytes[56] = width & 0xFF;
        m_edidBytes[58] = width >> 8 << 4;
        m_edidBytes[59] = height & 0xFF;
        m_edidBytes[61] = height >> 8 << 4;
        m_edid = {edidSize, m_edidBytes.data()};
        onGraphics = [this](EFI_HANDLE graphics) { InstallProtocol(&graphics, &m_edid); };
    }

private:
    std::array<uint8_t, 128> m_edidBytes{};
    EFI_EDID_ACTIVE_PROTOCOL m_edid{};
};

TEST_F(BootLogo, ScaledLogoIsPublishedUntilTabLeavesIt) {
    graphicsModes = {{800, 600}, {1024, 768}, {1280, 1024}};
    UseLogo(QUIET_BOOT_SCALED_LOGO, TwoColorBmp(800, 600));
    ShowPostScreen();
    EXPECT_EQ(FrameSize(), (ScreenSize{1024, 768}));
    EXPECT_THAT(LitArea(), FieldsAre(307, 140, 409, 307));

    const BGRT_TABLE table = PublishedBgrt();
    EXPECT_THAT((std::array<uint32_t, 3>{table.Status, table.ImageOffsetX, table.ImageOffsetY}),
                ElementsAre(1, 307, 140));
    const ByteSpan file = BmpFileAt(reinterpret_cast<const uint8_t*>(table.ImageAddress));
    EXPECT_EQ(file.size(), 377'050U);
    DecodedImage published;
    ASSERT_EQ(DecodeBmpImage(file, published), EFI_SUCCESS);
    EXPECT_TRUE(SameBytes(BytesOfElements(published.pixels), BytesOfElements(ReadScreenArea(LitArea()).pixels)));

    PressCharacter(CHAR_TAB);
    AdvanceClock(1s);
    EXPECT_EQ(PublishedBgrt().Status, 0);
    EXPECT_EQ(Services().QueryPostState(0, 0, 0, 0), POST_STATE_TEXT_SCREEN);
    EXPECT_EQ(PixelAt(400, 300), 0U);
}

TEST_F(BootLogo, TheMonitorChoosesTheMode) {
    struct Case {
        ScreenSize native;
        uint32_t edidSize;
        ScreenSize chosen;
    };
    graphicsModes = {{800, 600}, {1920, 1080}, {1280, 720}, {1024, 768}};
    UseLogo(QUIET_BOOT_SCALED_LOGO, TwoColorBmp(80, 60));
    for (const Case& each : {Case{{1920, 1080}, 128, {1920, 1080}}, Case{{2560, 1440}, 128, {1280, 720}},
                             Case{{1680, 1050}, 128, {1024, 768}}, Case{{1920, 1080}, 64, {1024, 768}}}) {
        RunOneBoot([&] {
            AttachMonitor(each.native.width, each.native.height, each.edidSize);
            ShowPostScreen();
            EXPECT_EQ(FrameSize(), each.chosen) << each.native.width << ", " << each.edidSize;
            if (each.chosen.width == 1920)
                EXPECT_THAT(LitArea(), FieldsAre(672, 196, 576, 432));
        });
    }
}

TEST_F(BootLogo, JpegAtItsOwnSizeIsNotPublished) {
    UseLogo(QUIET_BOOT_LOGO, Convert(TwoColorBmp(100, 60), "cjpeg -sample 2x2 -restart 4B"));
    ShowPostScreen();
    EXPECT_THAT(LitArea(), FieldsAre(462, 263, 100, 60));
    EXPECT_LE(ColorDistance(ToPixel(PixelAt(470, 320)), ToPixel(LEFT_COLOR)), 8);
    EXPECT_LE(ColorDistance(ToPixel(PixelAt(555, 320)), ToPixel(RIGHT_COLOR)), 8);
    EXPECT_TRUE(AcpiTables().empty());
}

TEST_F(BootLogo, ALargeLogoChangesTheModeAndTheLoaderFindsItAgain) {
    graphicsModes = {{1024, 768}, {1280, 1024}, {1920, 1080}};
    UseLogo(QUIET_BOOT_LOGO, TwoColorBmp(1200, 1000));
    AddOption(1);
    onLoader = [](auto&) { EXPECT_EQ(FrameSize(), (ScreenSize{1280, 1024})); };
    EXPECT_THAT(RunToEnd(), ElementsAre("1", "setup"));
}

TEST_F(BootLogo, ABadLogoDoesNotStopTheBoot) {
    const Bytes jpeg = Convert(TwoColorBmp(100, 60), "cjpeg");
    AddOption(1);
    for (const Bytes& file : {Convert(TwoColorBmp(100, 60), "cjpeg -progressive"), Bytes(jpeg.begin(), jpeg.end() - 40),
                              TwoColorBmp(0, 0), TwoColorBmp(1, 1000), Bytes{'B'}}) {
        RunOneBoot([&] {
            UseLogo(QUIET_BOOT_SCALED_LOGO, file);
            EXPECT_THAT(RunToEnd(), ElementsAre("1", "setup"));
            EXPECT_TRUE(AcpiTables().empty());
        });
    }
}

// The badge driver leaves the number as it is, so that only the caller's count ends the list.
TEST_F(BootLogo, ThePublishedPictureCoversTheBadgesToo) {
    static EFI_OEM_BADGING_PROTOCOL badging{[](EFI_OEM_BADGING_PROTOCOL*, uint32_t* instance, uint8_t** image,
                                               size_t* size, IMAGE_ALIGNMENT* alignment, int64_t* x, int64_t* y)
                                                EFIAPI -> EFI_STATUS {
                                                    PoolBytes file;
                                                    if (*instance != 0 || !file.Assign(TwoColorBmp(409, 20)))
                                                        return EFI_NOT_FOUND;
                                                    *size = file.size();
                                                    *image = file.Release();
                                                    *alignment = IMAGE_ALIGN_BOTTOM_LEFT;
                                                    *x = *y = 8;
                                                    return EFI_SUCCESS;
                                                }};
    InstallProtocolOnNewHandle(&badging);
    UseLogo(QUIET_BOOT_SCALED_LOGO, TwoColorBmp(80, 60));
    ShowPostScreen();
    DecodedImage published;
    DecodeBmpImage(BmpFileAt(reinterpret_cast<const uint8_t*>(PublishedBgrt().ImageAddress)), published);
    EXPECT_THAT(LitArea(), FieldsAre(8, 140, 708, 620));
    EXPECT_THAT(LitArea(), FieldsAre(PublishedBgrt().ImageOffsetX, PublishedBgrt().ImageOffsetY, published.width,
                                     published.height));
}

TEST_F(BootLogo, ImagesAreAlignedAndCutAtTheScreensEdges) {
    const std::pair<ImagePlacement, std::array<size_t, 4>> cases[] = {
        {{IMAGE_ALIGN_TOP_RIGHT, 4, 6}, {920, 6, 100, 60}},      {{IMAGE_ALIGN_RIGHT, 4, 6}, {920, 354, 100, 60}},
        {{IMAGE_ALIGN_BOTTOM_RIGHT, 4, 6}, {920, 702, 100, 60}}, {{IMAGE_ALIGN_BOTTOM, 4, 6}, {462, 702, 100, 60}},
        {{IMAGE_ALIGN_LEFT, 4, 6}, {4, 354, 100, 60}},           {{IMAGE_ALIGN_CUSTOM, 1000, 760}, {1000, 760, 24, 8}},
        {{IMAGE_ALIGN_CUSTOM, 2000, 0}, {0, 0, 0, 0}},           {{IMAGE_ALIGN_CUSTOM, INT64_MIN, 0}, {0, 0, 0, 0}},
        {{IMAGE_ALIGN_CUSTOM, -70, -10}, {0, 0, 30, 50}},
    };
    ShowPostScreen();
    DecodedImage image;
    DecodeBmpImage(TwoColorBmp(100, 60), image);
    for (const auto& [placement, area] : cases) {
        SetNearestGraphicsMode(1024, 768);
        DrawAlignedImage(image, placement);
        EXPECT_THAT(LitArea(), FieldsAre(area[0], area[1], area[2], area[3])) << placement.alignment;
    }
    EXPECT_EQ(PixelAt(0, 0), RIGHT_COLOR);
}

TEST_F(BootLogo, TheSetupHintIsTextOrOnAVeryLargeScreenAPicture) {
    StoreSetupByte(offsetof(SETUP_VARIABLE, ShowSetupHint), 1);
    StoreQuietBoot(QUIET_BOOT_LOGO);
    BoardVolume().RemoveFile(DEFAULT_LOGO_FILE_GUID);
    RunOneBoot([&] {
        ShowPostScreen();
        EXPECT_THAT(LastWrittenArea(), FieldsAre(316, 689, 49 * 8, 19));
    });
    graphicsModes = {{3840, 2160}};
    ShowPostScreen();
    EXPECT_THAT(LastWrittenArea(), FieldsAre(1320, 1960, 1200, 200));
}

TEST_F(BootLogo, AHintThatTheFirmwaresFontCannotDrawIsShownInEnglish) {
    // Eight wide glyphs and twenty narrow ones.
    constexpr size_t CHINESE_HINT_WIDTH = 8 * 16 + 20 * 8;
    constexpr size_t ENGLISH_HINT_WIDTH = 49 * 8;
    StoreSetupByte(offsetof(SETUP_VARIABLE, ShowSetupHint), 1);
    StoreQuietBoot(QUIET_BOOT_LOGO);
    BoardVolume().RemoveFile(DEFAULT_LOGO_FILE_GUID);
    StoreVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, ToBytes(AsBytes("chs")));
    RunOneBoot([&] {
        ShowPostScreen();
        EXPECT_EQ(LastWrittenArea().width, CHINESE_HINT_WIDTH);
    });
    RunOneBoot([&] {
        LeaveOutWideGlyphs();
        ShowPostScreen();
        EXPECT_EQ(LastWrittenArea().width, ENGLISH_HINT_WIDTH);
    });
}

TEST_F(BootLogo, TheTextScreenKeepsItsLogoAboveTheMessages) {
    UseLogo(QUIET_BOOT_OFF, TwoColorBmp(100, 37), TEXT_SCREEN_LOGO_FILE_GUID);
    ShowPostScreen();
    Services().PrintPostLine(u"Memory test passed");
    EXPECT_THAT(LitArea(), FieldsAre(112, 89, 100, 37));
    EXPECT_EQ(ScreenRow(2), "Memory test passed");
}

TEST_F(BootLogo, AProgressBarStartedBeforeTheLogoAdvancesInWholeSteps) {
    StoreQuietBoot(QUIET_BOOT_LOGO);
    BoardVolume().RemoveFile(DEFAULT_LOGO_FILE_GUID);
    OnProtocolInstall(POST_SCREEN_SERVICES_PROTOCOL::GUID, [] {
        EXPECT_EQ(Services().StepPostProgressBar(), EFI_UNSUPPORTED);
        EXPECT_EQ(Services().StartPostProgressBar(10, 20, 100, 12, 0), EFI_INVALID_PARAMETER);
        EXPECT_EQ(Services().StartPostProgressBar(10, 20, 100, 12, 3), EFI_SUCCESS);
    });
    ShowPostScreen();
    Services().StepPostProgressBar();
    EXPECT_THAT(LitArea(), FieldsAre(10, 20, 99, 12));
    EXPECT_EQ(PixelAt(75, 25), 0xC0C0C0U);
    EXPECT_EQ(PixelAt(76, 25), 0U);
}

} // namespace
} // namespace host
