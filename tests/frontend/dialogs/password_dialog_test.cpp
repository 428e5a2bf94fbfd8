#include "core/post/post_state.h"
#include "platform/protocol.h"
#include "tests/support/security_drive.h"
#include "tests/support/setup_fixture.h"

namespace host {
namespace {

class PasswordDialog : public SetupTest {
protected:
    // Powers on, asks for setup with DEL and answers the POST password box.
    void EnterSetupWithPassword(std::string_view password) {
        PowerOn();
        GetMachine().RunUntil([] { return gPostState == POST_STATE_POST_FLOW; });
        host::PressKey(SCAN_DELETE);
        ASSERT_TRUE(GetMachine().RunUntil([] { return ScreenShows("Enter Password"); }));
        for (const char character : password)
            PressCharacter(character);
        PressCharacter('\r');
        ASSERT_TRUE(GetMachine().RunUntil([] { return gPostState == POST_STATE_SETUP_RUNNING; }));
        Settle();
    }
};

TEST_F(PasswordDialog, ANewPasswordIsConfirmedInAnyCaseAndAskedForAfterTheSave) {
    RunOneBoot([&] {
        EnterSetup();
        Open({"Main", "Security", "Administrator Password"});
        Type("abc\rABC\r\r");
        EXPECT_FALSE(Shows("Invalid"));

        const struct {
            const char* typed;
            const char* answer;
        } changes[] = {
            {"abd\rxyz\rxyz\r\r", "Invalid Current Password. Retry?"},
            {"\r\r\r\r", "Invalid Password"},
            {"abc\rxy\rxy\r\r", "Invalid Password"},
            {"abc\r\r\r\r", "Clear Old Password. Continue?"},
        };
        for (const auto& [typed, answer] : changes) {
            Open({"Main", "Security", "Administrator Password"});
            Type(typed);
            EXPECT_TRUE(Shows(answer)) << typed;
            PressKey(SCAN_ESC);
            PressKey(SCAN_ESC);
        }
        PressKey(SCAN_F10);
        Click("Ok");
        ASSERT_TRUE(GetMachine().RunToEnd());
    });
    RunOneBoot([&] {
        EnterSetupWithPassword("abc");

        // Cancelled where a password is set, the dialog does not ask for one where none is.
        Open({"Main", "Security", "Administrator Password"});
        Type("ab");
        PressKey(SCAN_ESC);
        Open({"Main", "Security", "User Password"});
        EXPECT_FALSE(Shows("Enter Current Password"));
        Type("def\rdef\r\r");
        EXPECT_FALSE(Shows("Invalid"));
    });
}

// An empty new password clears the old one once the warning is accepted; after the save nothing is asked for.
TEST_F(PasswordDialog, AnEmptyNewPasswordClearsTheOldOneAfterTheWarning) {
    RunOneBoot([&] {
        EnterSetup();
        Open({"Main", "Security", "Administrator Password"});
        Type("abc\rabc\r\r");
        PressKey(SCAN_F10);
        Click("Ok");
        ASSERT_TRUE(GetMachine().RunToEnd());
    });
    RunOneBoot([&] {
        EnterSetupWithPassword("abc");
        Open({"Main", "Security", "Administrator Password"});
        Type("abc\r\r\r\r");
        ASSERT_TRUE(Shows("Clear Old Password. Continue?"));
        Click("Ok");
        EXPECT_FALSE(Shows("Clear Old Password. Continue?"));
        PressKey(SCAN_F10);
        Click("Ok");
        ASSERT_TRUE(GetMachine().RunToEnd());
    });
    RunOneBoot([&] {
        EnterSetup();
        EXPECT_FALSE(ScreenShows("Enter Password"));
        Open({"Main", "Security", "Administrator Password"});
        EXPECT_FALSE(Shows("Enter Current Password"));
    });
}

TEST_F(PasswordDialog, ADrivePasswordThatTheDriveRefusesIsNotStored) {
    std::vector<std::string> trail;
    SecurityDrive drive(trail, u"DISK A", 0);
    InstallBoard();
    drive.Install(3);
    InstallProtocolOnNewHandle<void>(nullptr, DRIVE_SECURITY_READY_GUID);
    EnterSetup();
    Open({"Main", "Security", "DISK A", "Set User Password"});
    Type("pw\rpw\r\r");
    EXPECT_TRUE(Shows("The new password was not accepted. Retry?"));
    EXPECT_EQ(trail, std::vector<std::string>{"set password"});
}

} // namespace
} // namespace host
