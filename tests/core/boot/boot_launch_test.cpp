#include "core/boot/boot_launch.h"

#include "core/boot/boot_options.h"
#include "core/post/post_state.h"
#include "platform/device_paths.h"
#include "platform/protocols/post_codes.h"
#include "platform/protocols/post_signals.h"
#include "platform/uefi/driver_model.h"
#include "tests/host/reports.h"
#include "tests/support/post_fixture.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

Bytes FilePath(EFI_HANDLE volume, std::u16string_view name) {
    return ToBytes(DevicePathBytes(FileDevicePath(volume, name).get()));
}

using BootLaunch = PostTest;

TEST_F(BootLaunch, ShortAndFilelessPathsFindTheirLoader) {
    for (const uint8_t signature : {7, 8})
        AddPartitionedDisk(signature, 0, {}, signature)
            .WriteFile("os.efi", Loader("disk " + std::to_string(signature)));
    FileSystem& stick = FileSystem::AddUsbStick();
    stick.WriteFile("EFI\\BOOT\\BOOTX64.EFI", Loader("stick"));
    AddOptionWithPath(1, Join({AsBytes(PartitionNode(8)), FilePath(nullptr, u"\\os.efi")}));
    AddOptionWithPath(2, Join({AsBytes(PartitionNode(9)), FilePath(nullptr, u"\\os.efi")}));
    AddOptionWithPath(3, DevicePathBytes(DevicePathFromHandle(stick.Handle())));
    EXPECT_THAT(RunToEnd(), ElementsAre("disk 8", "stick", "setup"));
}

TEST_F(BootLaunch, FailuresAreReportedAndTheNextOptionStarts) {
    AddOptionWithPath(1, FilePath(disk.Handle(), u"\\missing.efi"));
    AddOption(2);
    disk.WriteFile("2.efi", MakeImage([](auto&) { return EFI_ABORTED; }));
    AddOption(3);
    int readyToBoot = 0;
    OnEventGroup(EFI_EVENT_GROUP_READY_TO_BOOT, [&] { ++readyToBoot; });
    EXPECT_THAT(RunToEnd(), ElementsAre("3", "setup"));
    EXPECT_THAT(StatusCodes(), testing::IsSupersetOf({0x03051001, 0x03051002}));
    EXPECT_THAT(ErrorCodes(), ElementsAre(0x03051002, 0x03051003));
    EXPECT_EQ(readyToBoot, 3);
}

TEST_F(BootLaunch, ARefusedLoaderIsExplainedAndNeverRuns) {
    AddOption(1);
    AddOption(2);
    disk.WriteFile("1.efi", Loader("refused", EFI_SECURITY_VIOLATION));
    PowerOn().RunFor(2s);
    EXPECT_EQ(CellOf("Secure Boot Violation").attribute, 0x4F);
    EXPECT_TRUE(ScreenShows("Ok"));
    EXPECT_THAT(trail, IsEmpty());

    PressCharacter(CHAR_CARRIAGE_RETURN);
    EXPECT_THAT(RunToEnd(), ElementsAre("2", "setup"));
    EXPECT_EQ(LoadedImageCount(), 0U);

    After(1s, [] { PressCharacter(CHAR_CARRIAGE_RETURN); });
    EXPECT_EQ(BootByOptionNumber(1), EFI_SECURITY_VIOLATION);
}

TEST_F(BootLaunch, ADriverRepairsItsDiskEvenWhenTheOpenRecordsFormACycle) {
    static std::function<void()> repair;
    static EFI_DRIVER_HEALTH_PROTOCOL health{
        [](EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE, EFI_HANDLE, EFI_DRIVER_HEALTH_STATUS* status,
           EFI_DRIVER_HEALTH_HII_MESSAGE**, EFI_HII_HANDLE*) EFIAPI {
            *status = repair ? EfiDriverHealthStatusRepairRequired : EfiDriverHealthStatusHealthy;
            return EFI_SUCCESS;
        },
        [](EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE, EFI_HANDLE, EFI_DRIVER_HEALTH_REPAIR_NOTIFY) EFIAPI {
            std::exchange(repair, nullptr)();
            return EFI_SUCCESS;
        }};
    repair = [this] { disk.WriteFile("os.efi", Loader("repaired")); };
    EFI_HANDLE device = disk.Handle();
    const EFI_HANDLE driver = AddPciDevice(9, 0);
    InstallProtocol(&device, &health);
    void* unused = nullptr;
    gBS->OpenProtocol(device, &EFI_BLOCK_IO_PROTOCOL::GUID, &unused, driver, driver, EFI_OPEN_PROTOCOL_BY_DRIVER);
    gBS->OpenProtocol(driver, &EFI_DEVICE_PATH_PROTOCOL::GUID, &unused, device, device, EFI_OPEN_PROTOCOL_BY_DRIVER);

    AddOptionWithPath(1, FilePath(FileSystem::AddUsbStick().Handle(), u"\\os.efi"));
    AddOptionWithPath(2, FilePath(device, u"\\os.efi"));
    EXPECT_THAT(RunToEnd(), ElementsAre("repaired", "setup"));
}

TEST_F(BootLaunch, AMenuBootIsMarkedRunsAtApplicationPriorityAndGivesAShellItsCursor) {
    AddOption(1);
    ShowPostScreen();
    EnumerateLoadOptions();
    onLoader = [](auto&) {
        EXPECT_TRUE(IsProtocolInstalled(MENU_BOOT_MARKER_GUID));
        EXPECT_EQ(CurrentTpl(), TPL_APPLICATION);
        EXPECT_FALSE(gST->ConOut->Mode->CursorVisible);
        InstallProtocolOnNewHandle<void>(nullptr, "6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"_guid);
        EXPECT_TRUE(gST->ConOut->Mode->CursorVisible);
    };
    const size_t events = OpenEventCount();
    gBS->RaiseTPL(TPL_CALLBACK);
    EXPECT_EQ(BootMenuEntry(0), EFI_SUCCESS);
    EXPECT_THAT(trail, ElementsAre("1"));
    EXPECT_EQ(CurrentTpl(), TPL_CALLBACK);
    EXPECT_EQ(gPostState, POST_STATE_QUIET_LOGO);
    EXPECT_FALSE(IsProtocolInstalled(MENU_BOOT_MARKER_GUID));
    EXPECT_EQ(OpenEventCount(), events);
}

} // namespace
} // namespace host
