#include "core/security/drive_list.h"
#include "core/security/drive_passwords.h"
#include "platform/protocols/post_codes.h"
#include "tests/host/reports.h"
#include "tests/support/post_fixture.h"

namespace host {
namespace {

using testing::ElementsAre;

// A drive with the security feature that keeps what it is asked for in the test's trail.
struct Drive : HDD_SECURITY_PROTOCOL {
    explicit Drive(std::vector<std::string>& trail, std::u16string_view model, uint16_t status = HDD_SECURITY_LOCKED)
        : HDD_SECURITY_PROTOCOL{.GetSecurityStatus = ReadStatus, .Unlock = Unlock, .Freeze = Freeze},
          status(status | HDD_SECURITY_SUPPORTED | HDD_SECURITY_ENABLED), trail(trail) {
        Mode = HDD_SECURITY_MODE_MODEL;
        std::fill(std::begin(Model), std::end(Model), u' ');
        model.copy(Model, HDD_MODEL_LENGTH);
    }

    void Install(uint8_t device) {
        handle = AddPciDevice(device, 0);
        InstallProtocol(&handle, static_cast<HDD_SECURITY_PROTOCOL*>(this));
    }

    static EFI_STATUS EFIAPI ReadStatus(HDD_SECURITY_PROTOCOL* self, uint16_t* status) {
        const auto& drive = *static_cast<Drive*>(self);
        *status = drive.status;
        return drive.answers ? EFI_SUCCESS : EFI_DEVICE_ERROR;
    }
    static EFI_STATUS EFIAPI Unlock(HDD_SECURITY_PROTOCOL* self, HDD_PASSWORD_KIND, const HDD_PASSWORD* password) {
        auto& drive = *static_cast<Drive*>(self);
        drive.unlocks.push_back(ToBytes(AsBytes(*password)));
        return EFI_ACCESS_DENIED;
    }
    static EFI_STATUS EFIAPI Freeze(HDD_SECURITY_PROTOCOL* self) {
        static_cast<Drive*>(self)->trail.push_back("freeze");
        return EFI_SUCCESS;
    }

    uint16_t status;
    bool answers = true;
    std::vector<std::string>& trail;
    std::vector<Bytes> unlocks;
    EFI_HANDLE handle = nullptr;
};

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

} // namespace
} // namespace host
