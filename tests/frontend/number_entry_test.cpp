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
};

TEST_F(NumberEntryTest, AValueOutOfRangeIsRefusedWithAMessageAndTheOldTextReturns) {
    OpenAlarmMinute();
    Type("\b\b75\r");
    EXPECT_TRUE(Shows("ERROR"));
    EXPECT_TRUE(Shows("Invalid Input Range"));

    Type("\r");
    EXPECT_FALSE(Shows("Invalid Input Range"));
    EXPECT_EQ(ShownValue("Alarm Minute"), "30");
    EXPECT_EQ(FocusedText(), "Alarm Minute");

    Type("\b\b45\r");
    EXPECT_FALSE(Shows("Invalid Input Range"));
    EXPECT_EQ(ShownValue("Alarm Minute"), "45");
}

} // namespace
} // namespace host
