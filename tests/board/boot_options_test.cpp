#include "board/boot/boot_options.h"

#include "board/flash/boot_mode.h"
#include "core/boot/boot_options.h"
#include "platform/device_paths.h"
#include "platform/hob.h"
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

using BoardBootMode = PostTest;

// The variable asks for one start in another mode; in the flash-update mode the capsule file of a drive goes with it.
TEST_F(BoardBootMode, TheRequestedModeIsHandedOverOnceWithTheCapsuleFile) {
    const Bytes capsule(3000, 0x5A);
    FileSystem::AddUsbStick().WriteFile("EFI\\UpdateCapsule\\Update.cap", capsule);
    SetBootMode(BOOT_IN_RECOVERY_MODE);
    StoreVariable(board::BOOT_MODE_VARIABLE_NAME, board::BOOT_MODE_VARIABLE_GUID,
                  ToBytes(AsBytes(uint32_t{BOOT_ON_FLASH_UPDATE})));
    board::ApplyRequestedBootMode();
    EXPECT_EQ(GetBootMode(), BOOT_ON_FLASH_UPDATE);
    EXPECT_EQ(StoredVariable(board::BOOT_MODE_VARIABLE_NAME, board::BOOT_MODE_VARIABLE_GUID), std::nullopt);
    const auto* block = reinterpret_cast<const EFI_HOB_UEFI_CAPSULE*>(FindHob(EFI_HOB_TYPE_UEFI_CAPSULE));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Bytes(reinterpret_cast<const uint8_t*>(block->BaseAddress),
                    reinterpret_cast<const uint8_t*>(block->BaseAddress) + block->Length),
              capsule);

    // Without a request the list that the firmware made stays.
    SetBootMode(BOOT_IN_RECOVERY_MODE);
    board::ApplyRequestedBootMode();
    EXPECT_EQ(GetBootMode(), BOOT_IN_RECOVERY_MODE);
}

// A mode that the firmware does not let the board clear (an authenticated variable) would hold every start in it.
TEST_F(BoardBootMode, ARequestThatCannotBeClearedIsLeftAlone) {
    SetBootMode(BOOT_WITH_FULL_CONFIGURATION);
    StoreVariable(board::BOOT_MODE_VARIABLE_NAME, board::BOOT_MODE_VARIABLE_GUID,
                  ToBytes(AsBytes(uint32_t{BOOT_ON_FLASH_UPDATE})),
                  VARIABLE_STORED_RUNTIME | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS);
    board::ApplyRequestedBootMode();
    EXPECT_EQ(GetBootMode(), BOOT_WITH_FULL_CONFIGURATION);
    EXPECT_THAT(DebugLog(),
                testing::HasSubstr("Board: the boot mode 12 cannot be cleared: Write Protected; it is left alone"));
}

} // namespace
} // namespace host
