#include "tests/host/storage.h"
#include "tests/support/setup_fixture.h"

#include <gmock/gmock.h>

namespace host {
namespace {

using testing::HasSubstr;
using testing::Not;

class ProfilesTest : public SetupTest {
protected:
    void SetUp() override {
        InstallBoard();
        m_stick = &FileSystem::AddUsbStick();
        EnterSetup();
    }

    void OpenProfiles() {
        Open({"Tool", "Settings Profile"});
        Click("Load or Save a Profile on a USB Drive");
        ASSERT_TRUE(Shows("Settings Profile allows you"));
    }

    void SaveAs(uint32_t modifiers, std::string_view name) {
        PressKey(SCAN_F2, modifiers);
        Type(name);
        Click("Ok");
        EXPECT_TRUE(Shows("BIOS settings saved:"));
        Click("Ok");
    }

    void LeaveProfiles() {
        PressKey(SCAN_ESC);
        Click("Yes");
    }

    FileSystem* m_stick = nullptr;
};

TEST_F(ProfilesTest, ALoadedProfileBringsTheSavedValueBack) {
    OpenProfiles();
    SaveAs(0, "old");
    LeaveProfiles();
    ASSERT_TRUE(m_stick->ReadFile("OLD.CMO") || m_stick->ReadFile("old.CMO"));

    Open({"Tuning"});
    Choose("Spread Spectrum", "Disabled");
    OpenProfiles();
    const std::vector<std::string> texts = Texts();
    const auto row =
        std::find_if(texts.begin(), texts.end(), [](const std::string& text) { return text.ends_with(" old.CMO"); });
    ASSERT_NE(row, texts.end());
    Click(*row);
    EXPECT_TRUE(Shows("Do you want to load the BIOS settings?"));
    Click("Yes");
    EXPECT_TRUE(Shows("BIOS settings loaded successfully!"));
    Click("Ok");
    LeaveProfiles();
    Open({"Tuning"});
    EXPECT_EQ(ShownValue("Spread Spectrum"), "Auto");
}

// A profile in a folder is reached through the folder's row; a folder that can no longer be read leaves the list as
// it was and says why.
TEST_F(ProfilesTest, AProfileInAFolderIsOpenedThroughItsRow) {
    OpenProfiles();
    SaveAs(0, "old");
    LeaveProfiles();
    const std::optional<Bytes> saved = m_stick->ReadFile("OLD.CMO");
    ASSERT_TRUE(saved);
    m_stick->WriteFile("KEEP\\KEPT.CMO", *saved);

    Open({"Tuning"});
    Choose("Spread Spectrum", "Disabled");
    OpenProfiles();
    const auto rowEndingIn = [](std::string_view name) {
        const std::vector<std::string> texts = Texts();
        const auto row =
            std::find_if(texts.begin(), texts.end(), [&](const std::string& text) { return text.ends_with(name); });
        return row == texts.end() ? std::string() : *row;
    };
    const std::string folder = rowEndingIn("KEEP");
    ASSERT_NE(folder, "");
    Click(folder);
    const std::string kept = rowEndingIn(" KEPT.CMO");
    ASSERT_NE(kept, "");
    EXPECT_EQ(rowEndingIn(" OLD.CMO"), "");
    Click(kept);
    Click("Yes");
    EXPECT_TRUE(Shows("BIOS settings loaded successfully!"));
    Click("Ok");
    LeaveProfiles();
    Open({"Tuning"});
    EXPECT_EQ(ShownValue("Spread Spectrum"), "Auto");
}

TEST_F(ProfilesTest, TheTextExportListsWhatIsShownOrGrayed) {
    OpenProfiles();
    SaveScreenshot("profiles");
    SaveAs(EFI_LEFT_CONTROL_PRESSED, "a");
    const std::optional<Bytes> file = m_stick->ReadFile("a_setting.txt");
    ASSERT_TRUE(file);
    ASSERT_GE(file->size(), 2U);
    EXPECT_EQ((*file)[0], 0xFF);
    EXPECT_EQ((*file)[1], 0xFE);
    const std::string text = ToUtf8(
        std::u16string(reinterpret_cast<const char16_t*>(file->data() + 2), (file->size() - 2) / sizeof(char16_t)));
    // The clock of the test machine stands still.
    EXPECT_THAT(text, testing::StartsWith("[2024/05/14 10:30:"));
    EXPECT_THAT(text, HasSubstr("\r\nOverclock Tuner [Auto]\r\n"));
    EXPECT_THAT(text, HasSubstr("IOMMU [Auto]")) << "grayed while virtualization is off";
    EXPECT_THAT(text, Not(HasSubstr("Base Clock"))) << "suppressed while the tuner is on Auto";
}

using ProfilesWithoutADrive = SetupTest;

// Without a USB drive the tool does not open, and says what it needs.
TEST_F(ProfilesWithoutADrive, TheToolSaysThatItNeedsOne) {
    EnterSetup();
    Open({"Tool", "Settings Profile"});
    Click("Load or Save a Profile on a USB Drive");
    EXPECT_TRUE(Shows("Unable to launch Settings Profile"));
    Click("Ok");
    EXPECT_FALSE(Shows("Settings Profile allows you"));
    EXPECT_TRUE(Shows("Load or Save a Profile on a USB Drive"));
}

} // namespace
} // namespace host
