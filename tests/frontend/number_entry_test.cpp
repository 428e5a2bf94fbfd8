/*
 * Types into a number row of a setup page and checks the text shown, the value behind it and the
 * pixels of the field. Each test starts with OpenAlarmMinute, which leaves the focus on the row so
 * that the typed keys reach its field. The tests count on the minute starting at 30, which two
 * backspaces clear.
 */
#include "frontend/advanced/navigation.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/widget_defaults.h"
#include "tests/host/paths.h"
#include "tests/support/setup_fixture.h"

namespace host {
namespace {

class NumberEntryTest : public SetupTest {
protected:
    void OpenAlarmMinute() {
        EnterSetup();
        Open({"Advanced", "Power Management"});
        Choose("Power On by Clock", "Enabled");
        GoToRow("Alarm Minute");
    }

    // The cast is unchecked, so this works only for a row whose value part is an edit box.
    static CEditBox& Field() {
        for (const NodePtr& part : RowOf("Alarm Minute").Children) {
            if (part->ContentType == CONTENT_VALUE) {
                return static_cast<CEditBox&>(*part->Widget());
            }
        }
        Fatal("the row has no value");
    }
    static bool IsOnPowerManagement() { return gCurrentFormPageNode->Page == &PageTitled("Power Management"); }
};

TEST_F(NumberEntryTest, AValueOutOfRangeIsRefusedWithAMessageAndTheOldTextReturns) {
    OpenAlarmMinute();
    // Both digits of 75 fit the field, so the refusal comes from the range and not from the
    // length.
    Type("\b\b75\r");
    EXPECT_TRUE(Shows("ERROR"));
    EXPECT_TRUE(Shows("Invalid Input Range"));

    // This Enter closes the message. The row still has the focus, so the next keys edit it again
    // without another GoToRow.
    Type("\r");
    EXPECT_FALSE(Shows("Invalid Input Range"));
    EXPECT_EQ(ShownValue("Alarm Minute"), "30");
    EXPECT_EQ(FocusedText(), "Alarm Minute");

    Type("\b\b45\r");
    EXPECT_FALSE(Shows("Invalid Input Range"));
    EXPECT_EQ(ShownValue("Alarm Minute"), "45");
}

TEST_F(NumberEntryTest, EscGivesTheEditUpAndOnlyTheNextEscLeavesThePage) {
    OpenAlarmMinute();
    Type("\b\b7");
    PressKey(SCAN_ESC);
    EXPECT_FALSE(Shows("Invalid Input Range"));
    EXPECT_EQ(ShownValue("Alarm Minute"), "30");
    EXPECT_TRUE(IsOnPowerManagement());
    EXPECT_EQ(ValueOf("Alarm Minute"), 30U);

    PressKey(SCAN_ESC);
    EXPECT_FALSE(IsOnPowerManagement());
}

TEST_F(NumberEntryTest, EscOnTheErrorClosesOnlyTheError) {
    OpenAlarmMinute();
    Type("\b\b75\r");
    ASSERT_TRUE(Shows("Invalid Input Range"));
    PressKey(SCAN_ESC);
    EXPECT_FALSE(Shows("Invalid Input Range"));
    EXPECT_TRUE(IsOnPowerManagement());
    EXPECT_EQ(FocusedText(), "Alarm Minute");
}

// The minute takes two digits; a letter is no digit at all.
TEST_F(NumberEntryTest, AKeyThatTheFieldCannotTakeFlashesItsFrameAndChangesNothing) {
    OpenAlarmMinute();
    Type("\b\b15");
    // Read after typing, so each flash must return to the color of a field being edited.
    const Color border = Field().Frame().borderColor;
    for (const std::string_view refused : {"4", "x"}) {
        Type(refused);
        EXPECT_EQ(Field().Frame().borderColor, WIDGET_ORANGE) << refused;
        EXPECT_EQ(Field().GetEditText(), u"15") << refused;
        // The flash must run out first, or the next key would be judged on a frame still orange
        // from this one.
        RunFor(std::chrono::seconds(1));
        EXPECT_EQ(Field().Frame().borderColor, border) << refused;
    }
    Type("\r");
    EXPECT_EQ(ValueOf("Alarm Minute"), 15U);
}

TEST_F(NumberEntryTest, AFieldBeingEditedShowsItsCaret) {
    OpenAlarmMinute();
    const Rect field = Field().GetView().GetScreenRect();
    EXPECT_TRUE(MatchesReference("number_field_focused", field));
    Type("\b\b4");
    EXPECT_TRUE(MatchesReference("number_field_edited", field));
}

} // namespace
} // namespace host
