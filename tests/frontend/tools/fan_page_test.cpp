#include "frontend/fan/fan_page_layout.h"
#include "tests/frontend/tools/fan_chip_spy.h"
#include "tests/host/variables.h"
#include "tests/support/screen_picture.h"
#include "tests/support/setup_fixture.h"

#include <gmock/gmock.h>

namespace host {
namespace {

using testing::IsSupersetOf;

constexpr size_t FAN_RECORD_SIZE = 18;
constexpr uint32_t UNDO = fan_page::UNDO_BUTTON.Key;
constexpr uint32_t APPLY = fan_page::APPLY_BUTTON.Key;
constexpr uint32_t MIDDLE_POINT = 0xE003;

class FanPageTest : public SetupTest {
protected:
    static bool UndoAndApplyOffered() {
        const WidgetState undo = NodeWithKey(UNDO).State;
        EXPECT_EQ(undo, NodeWithKey(APPLY).State) << "Undo and Apply go together";
        return undo == WIDGET_STATE_NORMAL;
    }
};

TEST_F(FanPageTest, SilentOnTheFirstChassisFanProgramsItsCurveAndIsSaved) {
    RunOneBoot([&] {
        EnterSetup();
        SpyOnFanChip();
        PressKey(SCAN_F6);
        Click("CHA1 FAN");
        FanChipWrites().clear();
        Click("Silent");
        Click("Apply");
        // From 102 at 35 degrees to full speed at 75, on a PWM header.
        EXPECT_THAT(FanChipWrites(), IsSupersetOf({"0:68=80", "0:69=23", "0:6A=4B", "0:6B=66", "0:6C=1E", "0:6D=00"}));
        const std::vector<std::string>& writes = FanChipWrites();
        const auto raised = std::find(writes.begin(), writes.end(), "0:0A=80");
        EXPECT_NE(std::find(raised, writes.end(), "0:0A=00"), writes.end()) << "the chip takes the curve on a pulse";
        Click("Exit (ESC)");
        PressKey(SCAN_F10);
        Click("Ok");
    });
    const Bytes fans = StoredVariable(u"Aeolo").value_or(Bytes());
    ASSERT_GE(fans.size(), 2 * FAN_RECORD_SIZE);
    EXPECT_EQ(fans[FAN_RECORD_SIZE], 2);
    EXPECT_EQ(fans[FAN_RECORD_SIZE + 1], 1);
}

// The DC/PWM switch is only for the chassis fans and applies at once; the fan stop, offered only in Manual, makes Undo
// and Apply available, and Undo takes the edit back. Optimize All has the board measure the fans.
TEST_F(FanPageTest, TypeSwitchFanStopUndoAndOptimizeAll) {
    constexpr uint32_t TYPE_SWITCH = fan_page::TYPE_SWITCH.Key;
    constexpr uint32_t FAN_STOP = fan_page::FAN_STOP_BOX.Key;
    EnterSetup();
    SpyOnFanChip();
    PressKey(SCAN_F6);
    Click("CPU FAN");
    EXPECT_FALSE(NodeWithKey(TYPE_SWITCH).View->Visible());
    Click("CHA1 FAN");
    ASSERT_TRUE(NodeWithKey(TYPE_SWITCH).View->Visible());

    Click("Manual");
    EXPECT_EQ(NodeWithKey(UNDO).State, WIDGET_STATE_DISABLED);
    Click(NodeWithKey(FAN_STOP));
    EXPECT_EQ(NodeWithKey(UNDO).State, WIDGET_STATE_NORMAL);
    EXPECT_EQ(NodeWithKey(APPLY).State, WIDGET_STATE_NORMAL);
    Click("Undo");
    EXPECT_EQ(NodeWithKey(UNDO).State, WIDGET_STATE_DISABLED);
    EXPECT_EQ(NodeWithKey(APPLY).State, WIDGET_STATE_DISABLED);
    EXPECT_FALSE(PointerShowsHand()) << "over the grey Undo";
    Click(NodeWithKey(FAN_STOP));
    MovePointer(CenterOf(*NodeWithKey(UNDO).View));
    EXPECT_TRUE(PointerShowsHand()) << "over Undo once it is offered again";
    Click("Undo");

    // The switch moves when its other half is clicked.
    const CView& typeSwitch = *NodeWithKey(TYPE_SWITCH).View;
    const Point center = CenterOf(typeSwitch);
    const int quarter = typeSwitch.Width() / 4;
    FanChipWrites().clear();
    Click(Point{center.x - quarter, center.y});
    Click(Point{center.x + quarter, center.y});
    EXPECT_FALSE(FanChipWrites().empty()) << "the new type is applied at once";

    EXPECT_EQ(StoredVariable(FAN_CALIBRATION_DATA::NAME, FAN_CALIBRATION_DATA::GUID), std::nullopt);
    Click("Optimize All");
    EXPECT_TRUE(StoredVariable(FAN_CALIBRATION_DATA::NAME, FAN_CALIBRATION_DATA::GUID));
    EXPECT_TRUE(Shows("Aeolo Control"));
}

// The fans, the chart and the controls as the page opens: the curve starts in the chart's bottom left corner and rises
// along the y axis to its first duty, and the focus on the mode in force shows apart from the fan that is only
// selected.
TEST_F(FanPageTest, OpensOnACurveWithTheFocusOnItsMode) {
    EnterSetup();
    PressKey(SCAN_F6);
    MovePointer({1000, 10});
    EXPECT_EQ(FocusedText(), "Standard");
    EXPECT_TRUE(MatchesReference("fan_page", {120, 200, 910, 710}));
}

// Mode, type and calibration take effect at once; only an edit of the manual curve waits for Apply.
TEST_F(FanPageTest, UndoAndApplyAreOfferedOnlyForAnEditThatWaits) {
    EnterSetup();
    PressKey(SCAN_F6);
    EXPECT_FALSE(UndoAndApplyOffered()) << "as the page opens";
    for (int tab = 0; FocusedText() != "Optimize All" && tab < 12; ++tab) {
        Type("\t");
    }
    ASSERT_EQ(FocusedText(), "Optimize All");
    Type("\t\t\t\t");
    EXPECT_FALSE(UndoAndApplyOffered()) << "after the focus went through the fans";

    Click("Manual");
    EXPECT_FALSE(UndoAndApplyOffered()) << "the manual curve is in force as soon as it is chosen";
    const Point point = CenterOf(*NodeWithKey(MIDDLE_POINT).View);
    Drag(point, {point.x, point.y - 40});
    EXPECT_TRUE(UndoAndApplyOffered());
    Drag({point.x, point.y - 40}, point);
    EXPECT_FALSE(UndoAndApplyOffered()) << "the point is back where it was";

    Drag(point, {point.x, point.y - 40});
    Click("CHA1 FAN");
    EXPECT_FALSE(UndoAndApplyOffered()) << "the other fan has nothing to apply";
    Click("CPU FAN");
    EXPECT_TRUE(UndoAndApplyOffered()) << "the moved point still waits";
    Click("Apply");
    EXPECT_FALSE(UndoAndApplyOffered());

    Click("CHA1 FAN");
    Click("Manual");
    Click(NodeWithKey(fan_page::FAN_STOP_BOX.Key));
    EXPECT_TRUE(UndoAndApplyOffered());
    Click(NodeWithKey(fan_page::FAN_STOP_BOX.Key));
    EXPECT_FALSE(UndoAndApplyOffered()) << "the fan stop is as it was";
}

} // namespace
} // namespace host
