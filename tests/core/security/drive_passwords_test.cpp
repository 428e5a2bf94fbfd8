#include "core/security/drive_list.h"
#include "core/security/drive_passwords.h"
#include "core/strings/hii_strings.h"
#include "platform/protocols/post_codes.h"
#include "tests/host/hii.h"
#include "tests/host/reports.h"
#include "tests/support/post_fixture.h"
#include "tests/support/security_drive.h"

namespace host {
namespace {

using testing::ElementsAre;

using Drive = SecurityDrive;

using DrivePasswords = PostTest;

TEST_F(DrivePasswords, ALockedDriveIsAskedForByItsNameAndTheBootGoesOnWithoutIt) {
    Drive drive(trail, u"DISK A");
    drive.Install(3);
    InstallProtocolOnNewHandle<void>(nullptr, DRIVE_SECURITY_READY_GUID);
    AddOption(1);
    ASSERT_TRUE(PowerOn().RunUntil([] { return ScreenShows("Enter User password:"); }));
    EXPECT_TRUE(ScreenShows("DISK A"));
    for (const char* typed : {"pw\r", "x\r\r", "y\r\r"}) {
        for (const char* character = typed; *character != '\0'; ++character)
            PressCharacter(*character);
        PowerOn().RunFor(1s);
    }
    EXPECT_TRUE(ScreenShows("Invalid Password. HDD is Locked"));
    ASSERT_EQ(drive.unlocks.size(), 3U);
    EXPECT_EQ(drive.unlocks[0], Join({Bytes{0x50, 0x57}, Bytes(31)}));

    PressCharacter(u'\r');
    EXPECT_THAT(RunToEnd(), ElementsAre("freeze", "1", "setup"));
    EXPECT_THAT(ErrorCodes(), testing::Contains(POST_ERROR_DRIVE_LOCKED));
    EXPECT_EQ(StoredVariable(DRIVE_SECURITY_VARIABLE_NAME, DRIVE_SECURITY_VARIABLE_GUID).value_or(Bytes{}).at(0), 1);

    // Once the drives are frozen, one that comes late is not asked for.
    Drive late(trail, u"DISK B");
    late.Install(4);
    InstallProtocolOnNewHandle<void>(nullptr, DRIVE_SECURITY_READY_GUID);
    EXPECT_FALSE(ScreenShows("DISK B"));
    EXPECT_EQ(StoredVariable(DRIVE_SECURITY_VARIABLE_NAME, DRIVE_SECURITY_VARIABLE_GUID).value_or(Bytes{}).at(0), 2);
}

TEST_F(DrivePasswords, TheRightPasswordUnlocksAndADriveOutOfTriesAsksForAPowerCycle) {
    Drive drive(trail, u"DISK A");
    drive.password = "PW";
    drive.Install(3);
    Drive spent(trail, u"DISK B", HDD_SECURITY_ENABLED | HDD_SECURITY_LOCKED | HDD_SECURITY_ATTEMPTS_USED_UP);
    spent.Install(4);
    InstallProtocolOnNewHandle<void>(nullptr, DRIVE_SECURITY_READY_GUID);
    AddOption(1);
    ASSERT_TRUE(PowerOn().RunUntil([] { return ScreenShows("DISK A"); }));
    // The boxes drop keys that were typed ahead of them.
    for (const char16_t character : std::u16string_view(u"x\r\rpw\r")) {
        PressCharacter(character);
        ASSERT_TRUE(PowerOn().RunUntil([] { return QueuedKeyCount() == 0; }));
    }
    PowerOn().RunFor(1s);
    EXPECT_EQ(drive.unlocks.size(), 2U);
    EXPECT_EQ(drive.status & HDD_SECURITY_LOCKED, 0);

    ASSERT_TRUE(PowerOn().RunUntil([] { return ScreenShows("DISK B"); }));
    EXPECT_TRUE(ScreenShows("Power-off the system and then power it on to unlock the drive"));
    PressCharacter(u'\r');
    RunToEnd();
    EXPECT_THAT(spent.unlocks, testing::IsEmpty());
    EXPECT_THAT(trail, testing::Contains("1"));
}

// Esc on the message after a wrong password closes it, as Enter does; only Esc in the field gives the drive up.
TEST_F(DrivePasswords, EscOnTheMessageOfAWrongPasswordLeavesTheTriesThatRemain) {
    Drive drive(trail, u"DISK A");
    drive.password = "PW";
    drive.Install(3);
    InstallProtocolOnNewHandle<void>(nullptr, DRIVE_SECURITY_READY_GUID);
    AddOption(1);
    ASSERT_TRUE(PowerOn().RunUntil([] { return ScreenShows("DISK A"); }));
    const auto type = [this](std::u16string_view keys) {
        for (const char16_t character : keys) {
            if (character == u'\x1B')
                PressKey(SCAN_ESC);
            else
                PressCharacter(character);
            ASSERT_TRUE(PowerOn().RunUntil([] { return QueuedKeyCount() == 0; }));
        }
    };
    type(u"x\r");
    ASSERT_TRUE(ScreenShows("Invalid Password"));
    type(u"\x1By\r\x1Bpw\r");
    PowerOn().RunFor(1s);
    EXPECT_THAT(ErrorCodes(), testing::Not(testing::Contains(POST_ERROR_DRIVE_LOCKED)));
    EXPECT_EQ(drive.unlocks.size(), 3U);
    EXPECT_EQ(drive.status & HDD_SECURITY_LOCKED, 0);
}

TEST_F(DrivePasswords, ADriveThatDoesNotAnswerIsLeftOutOfTheList) {
    std::vector<std::string> ignored;
    Drive first(ignored, u"FIRST", 0), silent(ignored, u"SILENT", 0), last(ignored, u"LAST", 0);
    silent.answers = false;
    for (uint8_t device = 3; Drive * drive : {&first, &silent, &last})
        drive->Install(device++);
    ShowPostScreen();
    EXPECT_EQ(EnumerateSecurityDrives(), 2);
    ASSERT_NE(GetSecurityDriveEntry(1), nullptr);
    EXPECT_EQ(GetSecurityDriveEntry(1)->Security, &last);
    EXPECT_EQ(GetSecurityDriveEntry(2), nullptr);
}

TEST_F(DrivePasswords, ADriveIsNamedByItsModelItsChannelOrItsNumber) {
    std::vector<std::string> ignored;
    Drive numbered(ignored, u"FIRST", 0), unplaced(ignored, u"LOST", 0), placed(ignored, u"THIRD", 0),
        late(ignored, u"FOURTH", 0), modelOnly(ignored, u"FIFTH", 0);
    numbered.Mode = unplaced.Mode = late.Mode = HDD_SECURITY_MODE(0);
    unplaced.Mode = placed.Mode = HDD_SECURITY_MODE_CHANNEL;
    static EFI_DISK_INFO_PROTOCOL diskInfo{.WhichIde = [](EFI_DISK_INFO_PROTOCOL*, uint32_t* channel, uint32_t* device)
                                                           EFIAPI {
                                                               std::tie(*channel, *device) = std::tuple(2, 0);
                                                               return EFI_SUCCESS;
                                                           }};
    for (uint8_t device = 3; Drive * drive : {&numbered, &unplaced, &placed, &late, &modelOnly}) {
        drive->Install(device++);
        if (drive == &placed)
            InstallProtocol(&drive->handle, &diskInfo);
    }
    ShowPostScreen();
    ASSERT_EQ(EnumerateSecurityDrives(), 4);
    std::vector<std::string> names;
    for (uint16_t index = 0; index < 4; ++index)
        names.push_back(HiiText(gEngineHiiHandle, GetSecurityDriveEntry(index)->DisplayNameId));
    EXPECT_THAT(names, ElementsAre("HDD0:FIRST", "P2:THIRD", "P2:FOURTH", "FIFTH"));
}

} // namespace
} // namespace host
