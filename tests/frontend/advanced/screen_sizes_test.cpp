/*
 * Runs setup at small display sizes and checks that chosen texts of the advanced mode, the save
 * dialog and the simple mode lie wholly on the display. Each size is a test parameter, handed to
 * the board before setup is entered.
 */
#include "tests/support/setup_fixture.h"

#include <gmock/gmock.h>

namespace host {
namespace {

struct SizeCase {
    ScreenSize mode;
    const char* name;
};

class ScreenSizesTest : public SetupTest, public testing::WithParamInterface<SizeCase> {
protected:
    // The texts at the edges of each screen: they are the first to be cut off.
    static void ExpectWhole(std::initializer_list<std::string_view> texts) {
        const Rect display = DisplayRect();
        for (const std::string_view text : texts) {
            const CView* view = FindText(text);
            // A missing text ends the loop here, before its view is used.
            ASSERT_NE(view, nullptr) << text;
            EXPECT_TRUE(display.Contains(view->GetScreenRect())) << text << " lies beyond the screen";
        }
    }
};

TEST_P(ScreenSizesTest, BothModesAndADialogStayOnTheScreen) {
    InstallBoard({GetParam().mode});
    EnterSetup();
    const Rect display = DisplayRect();
    EXPECT_EQ(display.Width(), static_cast<int32_t>(GetParam().mode.width));
    ExpectWhole({"Exit", "Hardware Monitor", "Search on FAQ", "Security"});
    SaveScreenshot(std::string("advanced_") + GetParam().name);

    PressKey(SCAN_F10);
    ExpectWhole({"Save & reset", "Ok", "Cancel"});
    PressKey(SCAN_ESC);

    PressKey(SCAN_F7);
    ExpectWhole({"Information", "Boot Priority", "Boot Menu(F8)", "Save & Exit(F10)", "Search on FAQ"});
    SaveScreenshot(std::string("simple_") + GetParam().name);
}

// The name ends both the test's name and the screenshots' names. GoogleTest takes letters, digits
// and underscores there, hence "1024By600".
INSTANTIATE_TEST_SUITE_P(Modes, ScreenSizesTest,
                         testing::Values(SizeCase{{1024, 600}, "1024By600"}, SizeCase{{800, 600}, "800By600"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace host
