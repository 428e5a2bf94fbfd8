#include "core/boot/boot_options.h"

#include "core/boot/boot_launch.h"
#include "core/boot/boot_menu.h"
#include "core/boot/hot_keys.h"
#include "platform/device_paths.h"
#include "tests/support/post_fixture.h"

namespace host {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using BootOptions = PostTest;

TEST_F(BootOptions, TheOrderIsNormalisedAndTheLoaderGetsItsOption) {
    AddOption(1, LOAD_OPTION_ACTIVE, AsBytes("quiet"));
    AddOption(2);
    AddOption(3, 0);
    AddOption(4, LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN);
    StoreBootOrder({3, 1});
    onLoader = [this](EFI_LOADED_IMAGE_PROTOCOL& image) {
        EXPECT_THAT(StoredWords(u"BootCurrent"), ElementsAre(trail.size()));
        EXPECT_EQ(image.LoadOptionsSize, trail.size() == 1 ? sizeof("quiet") : 0);
        EXPECT_STREQ(static_cast<const char*>(image.LoadOptions), trail.size() == 1 ? "quiet" : nullptr);
    };
    EXPECT_THAT(RunToEnd(), ElementsAre("1", "2", "setup"));
    EXPECT_THAT(StoredWords(u"BootOrder"), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(StoredWords(u"BootManager"), ElementsAre(4));
    EXPECT_FALSE(StoredVariable(u"BootCurrent"));

    EXPECT_TRUE(IsBootMenuEntryDisabled(2, DisabledBy::Attribute));
    EXPECT_EQ(GetBootMenuEntryName(3), nullptr);
    EXPECT_EQ(BootMenuEntry(4), EFI_OUT_OF_RESOURCES);
}

TEST_F(BootOptions, OnlyWellFormedGlobalVariablesBecomeOptions) {
    const Bytes good = MakeLoadOption(u"Good", MakePath({AsBytes(PartitionNode(1))}));
    for (const char16_t* name : {u"Boot0001", u"boot00A0", u"BootFFFF", u"BootFFFE", u"BOOTXYZW", u"Driver0005"})
        StoreGlobal(name, good);
    StoreVariable(u"Boot0002", SETUP_VARIABLE_GUID, good);
    StoreVariable(u"Boot0001", SETUP_VARIABLE_GUID, good);
    StoreGlobal(u"Boot0010", {good.begin(), good.begin() + 10});
    StoreGlobal(u"Boot0011", {good.begin(), good.end() - 1});
    StoreGlobal(u"Boot0012", MakeLoadOption(u"Node of length 0", MakePath({Bytes{1, 1, 0, 0}})));
    StoreGlobal(u"Key0000", Join({AsBytes(3U << 30), AsBytes(Crc32(good)), BytesOf({1, SCAN_F3, 0})}));
    StoreBootOrder({0xA0, 0xA0, 0x10, 0x77, 1});

    ShowPostScreen();
    ASSERT_EQ(EnumerateLoadOptions(), EFI_SUCCESS);
    EXPECT_THAT(StoredWords(u"BootOrder"), ElementsAre(0xA0, 1, 0xFFFF, 0xFFFE));
    EXPECT_THAT(StoredWords(u"DriverOrder"), ElementsAre(5));
    EXPECT_EQ(gBootDisabledMarker, 0xFFFD);
    EXPECT_THAT(gHotKeyBootEntries, IsEmpty());
}

TEST_F(BootOptions, WithoutOptionsTheOrderGoes) {
    StoreBootOrder({1});
    EXPECT_THAT(RunToEnd(), ElementsAre("setup"));
    EXPECT_FALSE(StoredVariable(u"BootOrder"));
    EXPECT_THAT(StoredWords(u"BootNowCount"), ElementsAre(0));
    EXPECT_EQ(BootMenuEntry(0), EFI_NOT_FOUND);
}

} // namespace
} // namespace host
