#include "board/boot/boot_options.h"

#include "core/boot/boot_options.h"
#include "platform/device_paths.h"
#include "tests/host/reports.h"
#include "tests/support/legacy_bios_double.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class BoardBootOptions : public PostTest {
protected:
    FileSystem& AddBootableDisk(uint8_t number, ByteSpan link = {}) {
        FileSystem& volume = AddPartitionedDisk(number, 0, link, number);
        volume.WriteFile("EFI\\BOOT\\BOOTX64.EFI", Loader("disk " + std::to_string(number)));
        return volume;
    }
};

TEST_F(BoardBootOptions, LoadersGetOptionsFixedDisksFirstAndLegacyLast) {
    USB_DEVICE_PATH usb;
    usb.ParentPortNumber = usb.InterfaceNumber = 0;
    AddBootableDisk(5, AsBytes(usb));
    AddBootableDisk(6);
    AddPartitionedDisk(7, 0, {}, 7);
    StoreVariable(LEGACY_DEV_ORDER_NAME, LEGACY_DEV_ORDER_GUID, MakeLegacyGroup(BBS_HARD_DISK, {2, 9, 2, 0}));
    board::RefreshBootOptions();

    EXPECT_THAT(RunToEnd(), ElementsAre("disk 6", "disk 5", "setup"));
    EXPECT_EQ(ToUtf8(GetBootOptionName(gBootOptions[0])), "UEFI OS");
    EXPECT_EQ(ToUtf8(GetBootOptionName(gBootOptions[1])), "UEFI: Drive (64MB) ");
    EXPECT_EQ(StoredVariable(LEGACY_DEV_ORDER_NAME), MakeLegacyGroup(BBS_HARD_DISK, {2, 0, 1, 3}));
    EXPECT_THAT(DebugLog(), HasSubstr("legacy boot, priority 0: device 2"));
}

TEST_F(BoardBootOptions, OnlyTheBoardsOwnOptionsAndTheStockMenuAreRemoved) {
    StoreSetupByte(offsetof(SETUP_VARIABLE, CsmLaunch), 2);
    const PoolDevicePath menu = FirmwareFileDevicePath(BoardVolume().Handle(), SETUP_VARIABLE_GUID);
    StoreGlobal(u"Boot0000",
                MakeLoadOption(u"Menu", DevicePathBytes(menu.get()), LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN));
    StoreGlobal(u"Key0000", Bytes(14));
    AddOptionWithPath(1, MakePath({AsBytes(PartitionNode(99))}));
    StoreBootOrder({0, 1});
    FileSystem& first = AddBootableDisk(5);
    AddBootableDisk(6);
    board::RefreshBootOptions();
    EXPECT_THAT(StoredWords(u"BootOrder"), ElementsAre(1, 0, 2));
    EXPECT_FALSE(StoredVariable(u"Key0000"));

    StoreBootOrder({2, 0, 1});
    VariableWrites().clear();
    board::RefreshBootOptions();
    EXPECT_THAT(VariableWrites(), testing::IsEmpty());

    first.Remove();
    board::RefreshBootOptions();
    EXPECT_THAT(StoredWords(u"BootOrder"), ElementsAre(2, 1));
    EXPECT_FALSE(StoredVariable(u"Boot0000"));
}

} // namespace
} // namespace host
