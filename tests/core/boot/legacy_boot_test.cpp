#include "core/boot/boot_launch.h"
#include "core/boot/boot_menu.h"
#include "core/boot/legacy_order.h"
#include "core/variables/default_orders.h"
#include "core/variables/value_cache.h"
#include "forms/storage/save.h"
#include "platform/device_paths.h"
#include "tests/host/hardware.h"
#include "tests/host/reports.h"
#include "tests/support/legacy_bios_double.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint16_t NEVER = BBS_DO_NOT_BOOT_FROM;
constexpr uint16_t UNSET = BBS_UNPRIORITIZED_ENTRY;

class LegacyBoot : public PostTest {
protected:
    LegacyBoot() { AddOptionWithPath(1, LegacyOptionPath(BBS_HARD_DISK)); }

    static void StoreOrder(const Bytes& groups) { StoreVariable(LEGACY_DEV_ORDER_NAME, LEGACY_DEV_ORDER_GUID, groups); }

    void ListAsDisabled(const Words& devices) {
        Bytes list;
        for (const uint16_t index : devices)
            list = Join({list, DevicePathBytes(DevicePathFromHandle(bios.table[index].DeviceHandle))});
        StoreVariable(u"DisabledDevs", BOOT_MANAGER_VARIABLE_GUID, list);
    }

    void Enumerate() {
        ShowPostScreen();
        ASSERT_EQ(EnumerateLoadOptions(), EFI_SUCCESS);
    }

    LegacyBiosDouble& bios = InstallLegacyBiosDouble();
};

TEST_F(LegacyBoot, DisabledDevicesMoveBackAndTheOthersGetThePriorities) {
    StoreOrder(MakeLegacyGroup(BBS_HARD_DISK, {0xFF01, 2, 0xFF03, 4}));
    ListAsDisabled({1, 3});
    RunToEnd();
    EXPECT_EQ(StoredVariable(LEGACY_DEV_ORDER_NAME), MakeLegacyGroup(BBS_HARD_DISK, {2, 4, 0xFF03, 0xFF01}));
    EXPECT_THAT(StoredWords(u"LegacyDev"), ElementsAre(1));
    EXPECT_THAT(bios.boots.at(0), ElementsAre(UNSET, NEVER, 0, NEVER, 1));
    EXPECT_THAT(AcpiTables(), IsEmpty());
}

// The legacy BIOS goes on with the group's next device at each further call.
TEST_F(LegacyBoot, AGroupWhoseBootReturnsIsTriedOnceForEachFurtherDevice) {
    StoreOrder(MakeLegacyGroup(BBS_HARD_DISK, {0, 1, 2}));
    EXPECT_THAT(RunToEnd(), ElementsAre("setup"));
    EXPECT_EQ(bios.boots.size(), 3U);
}

TEST_F(LegacyBoot, GroupsFollowTheBootOrderAndEachGoesToOneOption) {
    AddOptionWithPath(2, LegacyOptionPath(BBS_HARD_DISK));
    AddOptionWithPath(3, LegacyOptionPath(BBS_EMBEDDED_NETWORK));
    AddOption(4);
    StoreBootOrder({3, 4, 1, 2});
    StoreOrder(Join({MakeLegacyGroup(BBS_HARD_DISK, {0xFF01, 2}), MakeLegacyGroup(BBS_CDROM, {0}),
                     MakeLegacyGroup(BBS_EMBEDDED_NETWORK, {0xFF03})}));
    ListAsDisabled({3});
    Enumerate();
    EXPECT_THAT(StoredWords(u"BootOrder"), ElementsAre(3, 4, 1));
    EXPECT_EQ(StoredVariable(LEGACY_DEV_ORDER_NAME),
              Join({MakeLegacyGroup(BBS_EMBEDDED_NETWORK, {3}), MakeLegacyGroup(BBS_HARD_DISK, {1, 2})}));
    const PoolArray<uint16_t> entries = BootMenuEntriesInBootOrder();
    EXPECT_THAT(Words(entries.begin(), entries.end()), ElementsAre(2, 3, 0, 1));

    StoreBootOrder({1, 3});
    PoolBytes sorted;
    SortLegacyDevOrderByBootOrder(sorted, GetVariableCopy(VARIABLE_LEGACY_DEV_ORDER));
    EXPECT_EQ(ToBytes(sorted),
              Join({MakeLegacyGroup(BBS_HARD_DISK, {1, 2}), MakeLegacyGroup(BBS_EMBEDDED_NETWORK, {3})}));
}

TEST_F(LegacyBoot, AGroupWhoseFirstDeviceIsDisabledOrThatIsMalformedIsSkipped) {
    Bytes tooLong = MakeLegacyGroup(BBS_HARD_DISK, {1, 2, 3});
    tooLong.resize(tooLong.size() - 2);
    ListAsDisabled({1});
    AddOption(2);
    for (const Bytes& order : {MakeLegacyGroup(BBS_HARD_DISK, {0xFF01}), tooLong, Bytes(8)}) {
        StoreOrder(order);
        RunOneBoot([&] {
            EXPECT_THAT(RunToEnd(), ElementsAre("2", "setup"));
            EXPECT_THAT(bios.boots, IsEmpty());
            EXPECT_EQ(StoredVariable(LEGACY_DEV_ORDER_NAME), order);
        });
    }
}

TEST_F(LegacyBoot, EachDeviceIsANamedMenuEntryThatCanGoFirst) {
    bios.table[2].DescriptionSegment = 0xC800;
    bios.table[2].DescriptionOffset = 0x10;
    TestHardware().SetMemory(0xC8010, 4, 'D' << 24 | 'I' << 16 | 'A' << 8 | 'R');
    bios.table[3].DeviceHandle = disk.Handle();
    StoreOrder(MakeLegacyGroup(BBS_HARD_DISK, {1, 2, 3, 200}));
    Enumerate();
    std::vector<std::string> names;
    for (uint16_t entry = 0; entry < CountBootMenuEntries(); ++entry)
        names.push_back(ToUtf8(GetBootMenuEntryName(entry)));
    EXPECT_THAT(names,
                ElementsAre("USB SATA Device 1 HDD", "RAID", "USB SATA Device 0 HDD  (64MB)  ", "Unknown Unknown"));

    EXPECT_EQ(BootMenuEntry(1), EFI_DEVICE_ERROR);
    EXPECT_THAT(bios.boots.at(0), ElementsAre(UNSET, 1, 0, 2, UNSET));
    EXPECT_EQ(BootMenuEntry(3), EFI_UNSUPPORTED);
}

TEST_F(LegacyBoot, EditingASlotRearrangesTheGroup) {
    constexpr uint16_t OFF = 0xFFFF;
    struct Step {
        size_t slot;
        uint16_t value;
        Words group;
    };
    StoreOrder(MakeLegacyGroup(BBS_HARD_DISK, {1, 2, 3}));
    Enumerate();
    SelectLegacyOption(0);
    for (const Step& step : {Step{0, 3, {3, 2, 1}}, Step{1, OFF, {3, 1, OFF}}, Step{2, 3, {1, 3, OFF}},
                             Step{0, OFF, {3, OFF, OFF}}, Step{2, 2, {3, 2, OFF}}, Step{3, 1, {3, 2, OFF}}}) {
        const size_t offset = sizeof(LEGACY_GROUP_HEADER) + step.slot * sizeof(uint16_t);
        SetCachedValue(VARIABLE_LEGACY_DEV_ORDER, offset, sizeof(step.value), &step.value);
        EXPECT_EQ(ToBytes(GetVariableCopy(VARIABLE_LEGACY_DEV_ORDER)), MakeLegacyGroup(BBS_HARD_DISK, step.group));
    }
    EXPECT_EQ(ToUtf8(GetBootOptionName(gBootOptions[0])), "USB SATA Device 3 HDD");
    EXPECT_TRUE(IsBootMenuEntryDisabled(0, DisabledBy::EditedOrder));
    EXPECT_FALSE(IsBootMenuEntryDisabled(1, DisabledBy::EditedOrder));
}

TEST_F(LegacyBoot, ASaveMarksTheDevicesTakenOutOfAGroupAndListsTheirPaths) {
    constexpr uint16_t OFF = 0xFFFF;
    StoreOrder(MakeLegacyGroup(BBS_HARD_DISK, {1, 2, 3}));
    Enumerate();
    int orderChanges = 0;
    OnProtocolInstall(BOOT_ORDER_CHANGED_GUID, [&] { ++orderChanges; });
    ASSERT_EQ(SaveChanges(), EFI_SUCCESS);
    EXPECT_EQ(StoredVariable(LEGACY_DEV_ORDER_NAME), MakeLegacyGroup(BBS_HARD_DISK, {1, 2, 3}));
    EXPECT_EQ(orderChanges, 0);

    SelectLegacyOption(0);
    const size_t secondSlot = sizeof(LEGACY_GROUP_HEADER) + sizeof(uint16_t);
    SetCachedValue(VARIABLE_LEGACY_DEV_ORDER, secondSlot, sizeof(OFF), &OFF);
    ASSERT_EQ(ToBytes(GetVariableCopy(VARIABLE_LEGACY_DEV_ORDER)), MakeLegacyGroup(BBS_HARD_DISK, {1, 3, OFF}));
    ASSERT_EQ(SaveChanges(), EFI_SUCCESS);
    EXPECT_EQ(StoredVariable(LEGACY_DEV_ORDER_NAME), MakeLegacyGroup(BBS_HARD_DISK, {1, 3, 0xFF02}));
    EXPECT_EQ(StoredVariable(u"DisabledDevs", BOOT_MANAGER_VARIABLE_GUID),
              ToBytes(DevicePathBytes(DevicePathFromHandle(bios.table[2].DeviceHandle))));
    EXPECT_EQ(orderChanges, 1);
    EXPECT_EQ(ToBytes(GetVariableCopy(VARIABLE_LEGACY_DEV_ORDER)), MakeLegacyGroup(BBS_HARD_DISK, {1, 3, OFF}));
}

TEST_F(LegacyBoot, TheDefaultOrderIsFittedToTheGroupsOfTheStoredOne) {
    bios.table[3].DeviceHandle = FileSystem::AddUsbStick().Handle();
    struct Case {
        Bytes stored;
        Bytes defaults;
        Bytes fitted;
    };
    const Bytes disks = MakeLegacyGroup(BBS_HARD_DISK, {1, 2});
    const Bytes cdrom = MakeLegacyGroup(BBS_CDROM, {0});
    const Bytes otherCdrom = MakeLegacyGroup(BBS_CDROM, {4});
    const Bytes sataDisk = MakeLegacyGroup(BBS_HARD_DISK, {1});
    const Bytes otherSataDisk = MakeLegacyGroup(BBS_HARD_DISK, {2});
    const Bytes usbDisk = MakeLegacyGroup(BBS_HARD_DISK, {3});
    const Bytes reversed = MakeLegacyGroup(BBS_HARD_DISK, {2, 1});
    const Case cases[] = {
        {Join({disks, cdrom}), Join({otherCdrom, reversed}), Join({reversed, otherCdrom})},
        // A USB drive is a hard disk to the BIOS but has a group of its own.
        {Join({sataDisk, usbDisk}), Join({usbDisk, otherSataDisk}), Join({otherSataDisk, usbDisk})},
        // A kind of group that the default lacks: the stored order stays.
        {Join({sataDisk, cdrom}), Join({otherSataDisk, otherSataDisk}), Join({sataDisk, cdrom})},
        {Join({disks, cdrom}), reversed, {}},
        {cdrom, Bytes(cdrom.size()), {}},
    };
    ShowPostScreen();
    for (const Case& test : cases) {
        StoreOrder(test.stored);
        Bytes defaults = test.defaults;
        EXPECT_EQ(ToBytes(RearrangeDefaultLegacyDevOrder(defaults)), test.fitted);
    }
}

} // namespace
} // namespace host
