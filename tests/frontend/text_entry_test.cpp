#include "tests/support/setup_fixture.h"

namespace host {
namespace {

using TextEntryTest = SetupTest;

// While a text is typed, + and - are characters like any other. On a row that is not being edited they are value
// keys: a text is committed as it stands, and a number takes a step.
TEST_F(TextEntryTest, PlusAndMinusAreCharactersOnlyWhileATextIsTyped) {
    EnterSetup();
    Open({"Main", "Security"});
    GoToRow("System Owner");
    Type("iqn.2026-12.vorn+\r");
    EXPECT_EQ(ShownValue("System Owner"), "iqn.2026-12.vorn+");
    Type("-");
    EXPECT_EQ(ShownValue("System Owner"), "iqn.2026-12.vorn+");

    Open({"Advanced", "Power Management"});
    Choose("Power On by Clock", "Enabled");
    GoToRow("Alarm Minute");
    Type("+");
    EXPECT_EQ(ShownValue("Alarm Minute"), "31");
}

} // namespace
} // namespace host
