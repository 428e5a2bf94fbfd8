#include "core/boot/boot_launch.h"

#include "core/boot/boot_options.h"
#include "core/post/post_state.h"
#include "platform/device_paths.h"
#include "platform/protocols/post_codes.h"
#include "platform/protocols/post_signals.h"
#include "platform/uefi/driver_model.h"
#include "platform/uefi/usb.h"
#include "tests/host/reports.h"
#include "tests/support/post_fixture.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

Bytes FilePath(EFI_HANDLE volume, std::u16string_view name) {
    return ToBytes(DevicePathBytes(FileDevicePath(volume, name).get()));
}

// A USB device whose mass-storage driver has put a file system on the stick that it reads.
struct UsbStorageDevice : EFI_USB_IO_PROTOCOL {
    static constexpr uint8_t SERIAL_STRING = 3;

    UsbStorageDevice(FileSystem& stick, std::u16string_view serialNumber) : serial(serialNumber) {
        UsbGetDeviceDescriptor = [](EFI_USB_IO_PROTOCOL* self, EFI_USB_DEVICE_DESCRIPTOR* descriptor) EFIAPI {
            *descriptor = static_cast<UsbStorageDevice*>(self)->descriptor;
            return EFI_SUCCESS;
        };
        UsbGetSupportedLanguages = [](EFI_USB_IO_PROTOCOL*, uint16_t** languages, uint16_t* size) EFIAPI {
            static uint16_t english = 0x409;
            std::tie(*languages, *size) = std::tuple(&english, sizeof(english));
            return EFI_SUCCESS;
        };
        UsbGetStringDescriptor = [](EFI_USB_IO_PROTOCOL* self, uint16_t, uint8_t id, char16_t** text) EFIAPI {
            const std::u16string& serial = static_cast<UsbStorageDevice*>(self)->serial;
            if (id != SERIAL_STRING || serial.empty())
                return EFI_NOT_FOUND;
            const size_t size = (serial.size() + 1) * sizeof(char16_t);
            gBS->AllocatePool(EfiBootServicesData, size, reinterpret_cast<void**>(text));
            std::copy_n(serial.c_str(), serial.size() + 1, *text);
            return EFI_SUCCESS;
        };
        descriptor.IdVendor = 0x1234;
        descriptor.IdProduct = 0x5678;
        descriptor.DeviceClass = 0;
        descriptor.StrSerialNumber = SERIAL_STRING;
        EFI_HANDLE handle = nullptr;
        InstallProtocol(&handle, static_cast<EFI_USB_IO_PROTOCOL*>(this));
        InstallProtocol(&handle, &diskIo);
        void* opened = nullptr;
        gBS->OpenProtocol(handle, &EFI_DISK_IO_PROTOCOL::GUID, &opened, stick.Handle(), stick.Handle(),
                          EFI_OPEN_PROTOCOL_BY_DRIVER);
    }

    EFI_USB_DEVICE_DESCRIPTOR descriptor{};
    std::u16string serial;
    EFI_DISK_IO_PROTOCOL diskIo{};
};

Bytes WwidPath(uint16_t vendor, std::u16string_view serial) {
    USB_WWID_DEVICE_PATH node;
    node.Length = static_cast<uint16_t>(sizeof(node) + serial.size() * sizeof(char16_t));
    node.InterfaceNumber = 0;
    node.VendorId = vendor;
    node.ProductId = 0x5678;
    return MakePath({Join({AsBytes(node), BytesOfElements(serial)})});
}

Bytes ClassPath(uint16_t vendor, uint8_t deviceClass) {
    USB_CLASS_DEVICE_PATH node;
    node.VendorId = vendor;
    node.ProductId = 0xFFFF;
    node.DeviceClass = deviceClass;
    node.DeviceSubClass = node.DeviceProtocol = 0xFF;
    return MakePath({AsBytes(node)});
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

TEST_F(BootLaunch, AUsbPathFindsItsStickByTheDeviceWhateverItsPort) {
    FileSystem& stick = FileSystem::AddUsbStick(3);
    stick.WriteFile("EFI\\BOOT\\BOOTX64.EFI", Loader("stick"));
    const UsbStorageDevice device(stick, u"AB12");
    AddOptionWithPath(1, WwidPath(0x1234, u"AB13"));
    AddOptionWithPath(2, WwidPath(0x1235, u"AB12"));
    AddOptionWithPath(3, ClassPath(0x1234, 8));
    AddOptionWithPath(4, WwidPath(0x1234, u"AB12"));
    AddOptionWithPath(5, ClassPath(0xFFFF, 0));
    AddOptionWithPath(6, WwidPath(0x1234, u""));
    EXPECT_THAT(RunToEnd(), ElementsAre("stick", "stick", "setup"));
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
