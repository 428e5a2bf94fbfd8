#include "tests/support/setup_fixture.h"

namespace host {
namespace {

class HotKeys : public SetupTest {
protected:
    // Whether the box or popup that answers a key is on the screen. The title of the boot menu stands alone; the
    // simple mode's button reads "Boot Menu(F8)".
    static bool IsAnswered(std::string_view answer) {
        return answer == "Boot Menu" ? FindText(answer) != nullptr : bool(Shows(answer));
    }
};

// Each key acts only on the screens that it belongs to, and never with Shift held.
TEST_F(HotKeys, ActOnlyInTheirModes) {
    const struct {
        bool simple;
        uint16_t key;
        uint32_t modifiers;
        const char* answer;
        bool shown;
    } cases[] = {
        {false, SCAN_F1, 0, "F1: General Help", true},
        {false, SCAN_F1, EFI_LEFT_SHIFT_PRESSED, "F1: General Help", false},
        {false, SCAN_F2, 0, "Load Previous Values?", true},
        {false, SCAN_F5, 0, "Load Optimized Defaults?", true},
        {false, SCAN_F8, 0, "Boot Menu", false},
        {false, SCAN_ESC, 0, "Quit without saving?", true},
        {true, SCAN_F1, 0, "F1: General Help", false},
        {true, SCAN_F2, 0, "Load Previous Values?", false},
        {true, SCAN_F5, 0, "Load Optimized Defaults?", true},
        {true, SCAN_F8, 0, "Boot Menu", true},
    };
    EnterSetup();
    bool simple = false;
    for (const auto& [inSimpleMode, key, modifiers, answer, shown] : cases) {
        if (simple != inSimpleMode) {
            PressKey(SCAN_F7);
            simple = inSimpleMode;
        }
        PressKey(key, modifiers);
        EXPECT_EQ(IsAnswered(answer), shown) << answer << (simple ? " in the simple mode" : "");
        if (shown) {
            PressKey(SCAN_ESC);
        }
        EXPECT_FALSE(IsAnswered(answer)) << answer;
    }
}

// The pop-up that the pointer opens over "Search on FAQ" is nearly white; the page below it is dark.
bool ShowsFaqPopup() {
    const Color color = ColorAt(720, 690);
    return (color & 0xFF) > 0x80;
}

// Esc closes the front-most pop-up first, even one that never took the keys.
TEST_F(HotKeys, EscClosesTheFaqPopupBeforeItOffersToLeave) {
    EnterSetup();
    MovePointer(CenterOf(*FindText("Search on FAQ")));
    ASSERT_TRUE(ShowsFaqPopup());

    PressKey(SCAN_ESC);
    EXPECT_FALSE(ShowsFaqPopup());
    EXPECT_FALSE(Shows("Quit without saving?"));
    PressKey(SCAN_ESC);
    EXPECT_TRUE(Shows("Quit without saving?"));
}

} // namespace
} // namespace host
