#include "tests/forms/sample_fixture.h"
#include "tests/host/hii.h"
#include "tests/host/images.h"
#include "tests/host/storage.h"
#include "tests/support/setup_fixture.h"

using namespace host;

namespace {

constexpr EFI_GUID FORMLESS_LIST_GUID = "8E4F2A61-0B3D-4C7E-9A15-6D2C8B0F3E47"_guid;

EFI_STATUS SendForm(std::span<EFI_HII_HANDLE> handles) {
    auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
    return browser->SendForm(browser, handles.data(), handles.size(), nullptr, 0, nullptr, nullptr);
}

class SendFormTest : public SetupTest {
protected:
    SendFormTest() {
        StoreSampleValues();
        InstallBoard();
    }

    FormsDriver driver{sample_forms::SAMPLE_PACKAGE_LIST};
    EFI_HII_HANDLE formless = PublishPackageList(MakePackageList(FORMLESS_LIST_GUID, {}, {{1, u"Nothing"}}));
};

} // namespace

TEST_F(SendFormTest, ShowsOnlyTheFormsetsOfTheHandlesThatHaveForms) {
    EFI_HII_HANDLE handles[] = {formless, driver.Handle()};
    EFI_STATUS status = EFI_NOT_STARTED;
    RunProgram([&] { status = SendForm(handles); });
    Settle();
    EXPECT_TRUE(Shows("Sample Device"));
    EXPECT_TRUE(Shows("Mode"));
    for (const char* boardPage : {"Tuning", "Advanced", "Exit"})
        EXPECT_FALSE(Shows(boardPage)) << boardPage;

    MessageBoxes& boxes = CaptureMessageBoxes();
    EFI_STATUS nested = EFI_NOT_STARTED;
    driver.onCall = [&](FormsDriver::Call& call) {
        if (call.action == EFI_BROWSER_ACTION_CHANGING)
            nested = SendForm(handles);
        return EFI_SUCCESS;
    };
    Choose("Mode", "On");
    EXPECT_EQ(nested, EFI_UNSUPPORTED);
    EXPECT_THAT(boxes.shown, testing::Contains(testing::StartsWith("SendForm Unsupported: ")));

    PressKey(SCAN_ESC);
    ASSERT_TRUE(Shows("Quit without saving?"));
    Type("\r");
    EXPECT_TRUE(GetMachine().RunToEnd());
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_EQ(StoredVariable(u"SampleBytes"), Bytes({1, 2, 3, 4})) << "an edit was saved without being asked for";
}

TEST_F(SendFormTest, SetupLeftWithoutAResetOpensAgainForALoader) {
    EFI_HII_HANDLE handles[] = {driver.Handle()};
    EFI_STATUS status = EFI_NOT_STARTED;
    FileSystem::AddUsbStick().WriteFile("EFI\\BOOT\\BOOTX64.EFI", MakeImage([&](EFI_LOADED_IMAGE_PROTOCOL&) {
                                            status = SendForm(handles);
                                            return EFI_SUCCESS;
                                        }));
    EnterSetup();
    PressKey(SCAN_ESC);
    ASSERT_TRUE(Shows("Quit without saving?"));
    Click("Ok");
    Click("Continue Boot");

    ASSERT_TRUE(GetMachine().RunUntil([&] { return Shows("Sample Device"); }));
    Settle();
    EXPECT_FALSE(Shows("Tuning"));
    Choose("Mode", "On");
    PressKey(SCAN_ESC);
    ASSERT_TRUE(Shows("Quit without saving?"));
    Type("\r");
    ASSERT_TRUE(GetMachine().RunUntil([&] { return status != EFI_NOT_STARTED; }));
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_EQ(StoredVariable(u"SampleBytes"), Bytes({1, 2, 3, 4}));
}

TEST(SendForm, AHandleWithoutFormsAloneIsNotFound) {
    StartBoardAndDriver();
    EFI_HII_HANDLE formless = PublishPackageList(MakePackageList(FORMLESS_LIST_GUID, {}, {{1, u"Nothing"}}));
    EXPECT_EQ(SendForm({&formless, 1}), EFI_NOT_FOUND);
}
