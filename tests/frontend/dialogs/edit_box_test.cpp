#include "tests/support/setup_fixture.h"

namespace host {
namespace {

using EditBox = SetupTest;

// The asset tag holds 20 characters; the board's action edits it in the shared edit box.
TEST_F(EditBox, CancelKeepsTheTextAndOkTakesNoMoreThanTheFieldHolds) {
    EnterSetup();
    Open({"Tool"});
    GoToRow("Change Asset Tag");
    Type("\r");
    ASSERT_TRUE(Shows("Change Asset Tag"));
    Type("Desk");
    Click("Cancel");
    EXPECT_FALSE(Shows("Desk"));
    EXPECT_EQ(ShownValue("Asset Tag"), "");

    GoToRow("Change Asset Tag");
    Type("\rOffice computer number 42");
    Click("Ok");
    EXPECT_EQ(ShownValue("Asset Tag"), "Office computer numb");
}

} // namespace
} // namespace host
