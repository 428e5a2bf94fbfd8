#include "frontend/fan/fan_page_layout.h"
#include "tests/frontend/tools/fan_chip_spy.h"
#include "tests/host/variables.h"
#include "tests/support/setup_fixture.h"

#include <gmock/gmock.h>

namespace host {
namespace {

using testing::IsSupersetOf;

constexpr size_t FAN_RECORD_SIZE = 18;

class FanPageTest : public SetupTest {};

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
    constexpr uint32_t UNDO = fan_page::UNDO_BUTTON.Key;
    constexpr uint32_t APPLY = fan_page::APPLY_BUTTON.Key;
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

} // namespace
} // namespace host
