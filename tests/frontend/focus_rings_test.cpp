// What the keys reach on the screens and in the dialogs, from the focus that each opens with.

#include "frontend/fan/fan_page_layout.h"
#include "gui/app/application.h"
#include "tests/host/clock.h"
#include "tests/support/boot_order.h"
#include "tests/support/setup_fixture.h"

#include <gmock/gmock.h>

namespace host {
namespace {

using testing::ElementsAreArray;
using testing::UnorderedElementsAreArray;

// The password fields show no text; they go by their keys.
constexpr const char* CREATE_FIELD = "#8208";
constexpr const char* CONFIRM_FIELD = "#8211";
// So do the fan stop box and the inner points of the manual curve.
constexpr const char* FAN_STOP_BOX = "#43030";

class FocusRingTest : public SetupTest {
protected:
    // Every enabled control once, the one that had the focus last.
    void ExpectTabGoesRoundEveryControl(std::string_view screen) {
        const std::vector<std::string> controls = EnabledControls();
        EXPECT_THAT(FocusRing(SCAN_NULL, u'\t'), UnorderedElementsAreArray(controls)) << screen;
    }
};

// In a dialog Tab, Down and Right all go forwards round every field and button, Up goes the same way back.
TEST_F(FocusRingTest, TabAndTheArrowsGoRoundEveryControlOfADialog) {
    const struct {
        const char* dialog;
        std::function<void()> open;
        std::vector<testing::Matcher<std::string>> ring;
    } dialogs[] = {
        {"Enter Password",
         [this] {
             Open({"Main", "Security", "Administrator Password"});
         },
         {CONFIRM_FIELD, "Ok", "Cancel", CREATE_FIELD}},
        {"System Date & Time setting",
         [this] {
             Click(Point{100, 60});
         },
         {"31", "2023", "12", "0", testing::_, "Save", "Cancel", "1"}},
    };
    SetRealTimeClock({.Year = 2023, .Month = 1, .Day = 31, .Hour = 12});
    EnterSetup();
    for (const auto& [dialog, open, ring] : dialogs) {
        open();
        ASSERT_TRUE(Shows(dialog));
        // Once a field is typed into, the date and time no longer tick on; the month stays what it was.
        if (Shows("Month")) {
            Type("1");
        }
        const std::vector<std::string> forwards = FocusRing(SCAN_NULL, u'\t');
        EXPECT_THAT(forwards, UnorderedElementsAreArray(EnabledControls())) << dialog;
        EXPECT_THAT(forwards, ElementsAreArray(ring)) << dialog;
        EXPECT_EQ(FocusRing(SCAN_DOWN), forwards) << dialog;
        EXPECT_EQ(FocusRing(SCAN_RIGHT), forwards) << dialog;
        std::vector<std::string> backwards(forwards.rbegin() + 1, forwards.rend());
        backwards.push_back(forwards.back());
        EXPECT_EQ(FocusRing(SCAN_UP), backwards) << dialog;
        PressKey(SCAN_ESC);
        ASSERT_FALSE(Shows(dialog));
    }
}

TEST_F(FocusRingTest, TabReachesEveryEnabledControlOfTheFanToolInEachState) {
    EnterSetup();
    PressKey(SCAN_F6);
    const struct {
        const char* state;
        std::function<void()> enter;
        std::vector<std::string> among;
    } states[] = {
        {"the CPU fan in Standard", [] {}, {"Optimize All", "CHA2 FAN", "Standard", "Exit (ESC)"}},
        {"the CPU fan in Manual", [this] { Click("Manual"); }, {"#57346", "#57347", "#57348"}},
        {"a chassis fan in Manual",
         [this] {
             Click("CHA1 FAN");
             Click("Manual");
         },
         {"PWM", "#57346", "#57347", "#57348", FAN_STOP_BOX, "Manual"}},
        {"an edit that waits",
         [this] { Click(NodeWithKey(fan_page::FAN_STOP_BOX.Key)); },
         {"Undo", "Apply", FAN_STOP_BOX}},
    };
    for (const auto& [state, enter, among] : states) {
        enter();
        const std::vector<std::string> controls = EnabledControls();
        EXPECT_THAT(controls, testing::IsSupersetOf(among)) << state;
        ExpectTabGoesRoundEveryControl(state);
    }
}

TEST_F(FocusRingTest, TabReachesEveryEnabledControlOfTheSimpleMode) {
    StoreBootOptions({u"System Disk", u"Recovery", u"Installer"}, {1});
    EnterSetup();
    PressKey(SCAN_F7);
    EXPECT_THAT(EnabledControls(), testing::IsSupersetOf({"English", "Switch all", "System Disk", "Installer",
                                                          "Save & Exit(F10)", "Advanced Mode(F7)", "Search on FAQ"}));
    ExpectTabGoesRoundEveryControl("simple mode");
    Click("Switch all");
    ExpectTabGoesRoundEveryControl("simple mode with the long boot list");
}

} // namespace
} // namespace host
