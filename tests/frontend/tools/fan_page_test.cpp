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

} // namespace
} // namespace host
