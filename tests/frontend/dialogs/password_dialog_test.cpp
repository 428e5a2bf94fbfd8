#include "core/post/post_state.h"
#include "tests/support/setup_fixture.h"

namespace host {
namespace {

using PasswordDialog = SetupTest;

TEST_F(PasswordDialog, ANewPasswordIsConfirmedInAnyCaseAndAskedForAfterTheSave) {
    RunOneBoot([&] {
        EnterSetup();
        Open({"Main", "Security", "Administrator Password"});
        Type("abc\rABC\r\r");
        EXPECT_FALSE(Shows("Invalid"));

        Open({"Main", "Security", "Administrator Password"});
        Type("abd\rxyz\rxyz\r\r");
        EXPECT_TRUE(Shows("Invalid Current Password. Retry?"));
        PressKey(SCAN_ESC);
        PressKey(SCAN_ESC);
        PressKey(SCAN_F10);
        Click("Ok");
        ASSERT_TRUE(GetMachine().RunToEnd());
    });
    RunOneBoot([&] {
        PowerOn();
        GetMachine().RunUntil([] { return gPostState == POST_STATE_POST_FLOW; });
        host::PressKey(SCAN_DELETE);
        ASSERT_TRUE(GetMachine().RunUntil([] { return ScreenShows("Enter Password"); }));
        for (const char character : std::string_view("abc\r"))
            PressCharacter(character);
        EXPECT_TRUE(GetMachine().RunUntil([] { return gPostState == POST_STATE_SETUP_RUNNING; }));
    });
}

} // namespace
} // namespace host
