#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "platform/device_paths.h"
#include "platform/file_library.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "tests/host/console.h"
#include "tests/host/firmware.h"
#include "tests/host/machine.h"
#include "tests/host/memory.h"
#include "tests/host/storage.h"
#include "tests/host/variables.h"

namespace {

using testing::ElementsAre;

TEST(PoolArray, AFailedAllocationKeepsTheElementsAndLeaksNothing) {
    const size_t blocks = host::PoolBlockCount();
    {
        PoolArray<PoolPtr<int>> array;
        ASSERT_TRUE(array.Append(MakePoolObject<int>(1)));
        PoolPtr<int> second = MakePoolObject<int>(2);
        host::FailAllocation(0);
        EXPECT_FALSE(array.Insert(0, std::move(second)));
        EXPECT_FALSE(array.Resize(SIZE_MAX / 4));
        ASSERT_EQ(array.size(), 1U);
        EXPECT_EQ(*array[0], 1);
    }
    EXPECT_EQ(host::PoolBlockCount(), blocks);
}

TEST(ByteReader, StaysFailedAfterAReadPastTheEnd) {
    const host::Bytes bytes{0x12, 0x34, 0x56};
    ByteReader reader(bytes);
    EXPECT_EQ(reader.U16BigEndian(), 0x1234);
    EXPECT_EQ(reader.U16(), 0);
    reader.Seek(0);
    EXPECT_EQ(reader.U8(), 0);
    EXPECT_FALSE(reader.Ok());
}

TEST(DevicePath, OnlyWholeNodesUpToAnEndNodeAreValid) {
    const PoolDevicePath path = FileDevicePath(host::AddPciDevice(2, 0), u"\\a.efi");
    const host::Bytes good = host::ToBytes(DevicePathBytes(path.get()));
    EXPECT_TRUE(IsValidDevicePath(good));
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(IsValidDevicePath(ByteSpan(good).first(size))) << size;
    for (const uint8_t length : {0, 3, 200}) {
        host::Bytes damaged = good;
        damaged[offsetof(EFI_DEVICE_PATH_PROTOCOL, Length)] = length;
        EXPECT_FALSE(IsValidDevicePath(damaged)) << int{length};
    }
}

TEST(VariableNames, WalksPastANameLongerThanItsBuffer) {
    const std::u16string longName(300, u'n');
    for (const std::u16string& name : {std::u16string(u"A"), longName, std::u16string(u"B")})
        host::StoreVariable(name, EFI_GLOBAL_VARIABLE_GUID, {1});
    std::vector<std::u16string> found;
    for (VariableNames names; names.Next();)
        found.emplace_back(names.Name());
    EXPECT_THAT(found, ElementsAre(u"A", longName, u"B"));
}

TEST(FileLibrary, ReadsAndSeeksOnFileSystemsAndInFirmwareVolumes) {
    host::FileSystem::AddSataDisk();
    host::FileSystem& stick = host::FileSystem::AddUsbStick();
    stick.WriteFile("dir\\x.bin", {1, 2, 3, 4});
    host::FirmwareVolume::Add().AddSection(EFI_GLOBAL_VARIABLE_GUID, EFI_SECTION_RAW, {1, 2, 3, 4});

    for (const char* name : {"fs1:\\dir/x.bin", "fv1:8be4df61-93ca-11d2-aa0d-00e098032b8c"}) {
        EFI_OPEN_FILE* file = EfiOpen(name);
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(EfiSize(file), 4U);
        EXPECT_EQ(EfiSeek(file, -5, SeekOrigin::End), EFI_INVALID_PARAMETER);
        EXPECT_EQ(EfiSeek(file, -2, SeekOrigin::End), EFI_SUCCESS);
        host::Bytes rest(8);
        size_t size = rest.size();
        EXPECT_EQ(EfiRead(file, rest.data(), &size), EFI_SUCCESS);
        rest.resize(size);
        EXPECT_THAT(rest, ElementsAre(3, 4));
        EfiClose(file);
    }
    for (const char* name : {"fs0:\\dir\\x.bin", "fs2:\\x", "fs:\\x", "x.bin", "fs1:\\dir", "fv1:none"})
        EXPECT_EQ(EfiOpen(name), nullptr) << name;
    EXPECT_EQ(stick.openFileCount, 0U);
}

TEST(TestFirmware, AResetKeepsOnlyTheStoredVariables) {
    host::RunOneBoot([] {
        host::Machine machine([] {
            while (host::Now() < 2s)
                CpuPause();
            WriteVariable(u"Kept", EFI_GLOBAL_VARIABLE_GUID, VARIABLE_STORED_BOOT, AsBytes(uint8_t{1}));
            WriteVariable(u"Lost", EFI_GLOBAL_VARIABLE_GUID, VARIABLE_VOLATILE_BOOT, AsBytes(uint8_t{1}));
            gRT->ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr);
        });
        EXPECT_FALSE(machine.RunToEnd(1s));
        EXPECT_TRUE(machine.RunToEnd());
        EXPECT_EQ(machine.Reset(), EfiResetWarm);
    });
    EXPECT_EQ(host::StoredVariable(u"Kept"), host::Bytes{1});
    EXPECT_EQ(host::StoredVariable(u"Lost"), std::nullopt);
}

// The display keeps only the latest areas that were written, and a test that reads the record after some were dropped
// would judge a step by part of it.
TEST(TestFirmware, TheWrittenAreasCannotBeReadOnceSomeWereDropped) {
    host::ConnectGraphics();
    auto* graphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    ASSERT_NE(graphics, nullptr);
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL white{0xFF, 0xFF, 0xFF, 0};
    const auto fill = [&](size_t count) {
        for (size_t index = 0; index < count; ++index)
            graphics->Blt(graphics, &white, EfiBltVideoFill, 0, 0, index % 100, 0, 1, 1, 0);
    };
    host::ClearWrittenAreas();
    fill(5000);
    EXPECT_EQ(host::LastWrittenArea().x, 4999U % 100);
    EXPECT_NONFATAL_FAILURE((void)host::TakeWrittenAreas(), "kept only the latest");

    fill(10);
    EXPECT_EQ(host::TakeWrittenAreas().size(), 10U);
    fill(5000);
    host::ClearWrittenAreas();
    fill(3);
    EXPECT_EQ(host::TakeWrittenAreas().size(), 3U);
}

} // namespace
