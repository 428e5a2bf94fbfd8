#include "tests/host/storage.h"
#include "tests/support/setup_fixture.h"

#include <gmock/gmock.h>

namespace host {
namespace {

using testing::SizeIs;

constexpr size_t BMP_HEADER_SIZE = 54;
constexpr int32_t GRID = 16;

class ScreenshotTest : public SetupTest {};

TEST_F(ScreenshotTest, TheFileHoldsTheScreenAsItWasBeforeTheDialog) {
    InstallBoard();
    FileSystem& stick = FileSystem::AddUsbStick();
    EnterSetup();
    Open({"Tuning"});
    const Rect display = DisplayRect();
    std::vector<Color> before;
    for (int32_t y = 0; y < display.Height(); y += GRID) {
        for (int32_t x = 0; x < display.Width(); x += GRID) {
            before.push_back(ColorAt(x, y));
        }
    }

    PressKey(SCAN_F12);
    Type("\r");
    EXPECT_TRUE(Shows("Screen Capture Successfully"));
    const std::vector<std::string> paths = stick.FilePaths();
    ASSERT_THAT(paths, SizeIs(1));
    EXPECT_THAT(paths[0], testing::EndsWith("240514103000.BMP")) << "the clock of the test machine stands still";
    const Bytes file = stick.ReadFile(paths[0]).value_or(Bytes());
    ASSERT_EQ(file.size(), 3'145'782U);

    size_t sample = 0;
    size_t differing = 0;
    for (int32_t y = 0; y < display.Height(); y += GRID) {
        for (int32_t x = 0; x < display.Width(); x += GRID) {
            const size_t offset = BMP_HEADER_SIZE + ((display.Height() - 1 - y) * display.Width() + x) * 4;
            const Color shot = 0xFF000000 | file[offset + 2] << 16 | file[offset + 1] << 8 | file[offset];
            differing += shot != before[sample++];
        }
    }
    EXPECT_EQ(differing, 0U);
}

// Behind a disk the stick is the second volume, and the dialog names it as the message after it and the other tools do.
TEST_F(ScreenshotTest, TheStickIsOfferedUnderTheNameThatTheFileIsSavedIn) {
    InstallBoard();
    FileSystem::AddSataDisk();
    FileSystem::AddUsbStick();
    EnterSetup();
    PressKey(SCAN_F12);
    EXPECT_TRUE(Shows("fs1:\\ [USB 64 MB]"));
    Type("\r");
    EXPECT_TRUE(Shows("Image saved in fs1:\\240514103000.BMP"));
}

TEST_F(ScreenshotTest, WithoutAStickTheCaptureFails) {
    EnterSetup();
    PressKey(SCAN_F12);
    EXPECT_TRUE(Shows("Screen Capture Failed"));
}

} // namespace
} // namespace host
