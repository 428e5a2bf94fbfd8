#include "frontend/files/folder_view.h"

#include <gmock/gmock.h>

#include "platform/uefi/device_path.h"
#include "tests/host/firmware.h"
#include "tests/host/storage.h"
#include "tests/support/driver_strings.h"

using host::Bytes;
using host::FileSystem;
using testing::ElementsAre;

namespace {

EFI_STATUS Save(std::u16string_view path, const Bytes& contents) {
    return WriteFileAt(OpenVolumeFile(gFileSystemVolumes, path, FILE_MODE_CREATE), contents);
}

TEST(FileSystems, OnlySticksCountAsUsbAndKeepTheirVolumesNames) {
    host::PublishDriverStrings();
    EXPECT_EQ(ScanFileSystems(), EFI_UNSUPPORTED);

    FileSystem::AddSataDisk();
    FileSystem::AddTo(host::AddPciDevice(3, 0, {AsBytes(USB_DEVICE_PATH{}), AsBytes(CDROM_DEVICE_PATH{})}));
    FileSystem::AddUsbStick(1).label = u"A LABEL THAT IS RATHER LONG";
    FileSystem::AddUsbStick(2).capacity = 5 << 20;
    ASSERT_EQ(ScanFileSystems(), EFI_SUCCESS);

    EXPECT_EQ(gFileSystemVolumes.Labels.at(0), u"fs0:\\ [64 MB]");
    EXPECT_THAT(gFileSystemVolumes.UsbIndex, ElementsAre(2, 3));
    EXPECT_THAT(gFileSystemVolumes.UsbNames, ElementsAre(u"fs2:\\", u"fs3:\\"));
    EXPECT_THAT(gFileSystemVolumes.UsbLabels, ElementsAre(u"fs2:\\ [USB 64 MB]", u"fs3:\\ [USB 5 MB]"));
}

TEST(FileSystems, APathNamesItsVolumeOrOpensNothing) {
    const std::pair<std::u16string_view, uint64_t> indexes[] = {
        {u"fs12:\\a", 12}, {u" fs3:", 0}, {u"fs 7x:", 7}, {u"fs:", 0}, {u"fs18446744073709551616:", UINT64_MAX}};
    for (const auto& [path, index] : indexes)
        EXPECT_EQ(ParseFsIndex(path), index) << host::ToUtf8(path);

    FileSystem& stick = FileSystem::AddUsbStick();
    stick.WriteFile("a\\b.bin", {1, 2, 3});
    ScanFileSystems();
    for (const std::u16string_view path : {u"fs1:\\a\\b.bin", u"fs0:b.bin", u"\\a\\b.bin", u"fs0:\\missing"})
        EXPECT_EQ(OpenVolumeFile(gFileSystemVolumes, path, EFI_FILE_MODE_READ), nullptr) << host::ToUtf8(path);
    const PoolBytes read = ReadWholeFile(*OpenVolumeFile(gFileSystemVolumes, u"fs0:\\a\\b.bin", EFI_FILE_MODE_READ));
    EXPECT_THAT(host::ToBytes(read), ElementsAre(1, 2, 3));
    EXPECT_EQ(stick.openFileCount, 0U);
}

TEST(FileSystems, AWriteReplacesTheWholeFileOrLeavesNoTrace) {
    FileSystem& stick = FileSystem::AddUsbStick();
    stick.WriteFile("old", {1, 2, 3, 4});
    stick.capacity = 4;
    ScanFileSystems();

    EXPECT_EQ(Save(u"fs0:\\old", {9}), EFI_SUCCESS);
    EXPECT_EQ(Save(u"fs0:\\new", Bytes(10)), EFI_VOLUME_FULL);
    EXPECT_EQ(Save(u"fs0:\\old", Bytes(10)), EFI_VOLUME_FULL);
    EXPECT_THAT(stick.FilePaths(), ElementsAre("old"));
    EXPECT_EQ(stick.ReadFile("old"), Bytes{9});
    EXPECT_EQ(stick.openFileCount, 0U);
}

TEST(FolderView, ListsMatchingFilesAndWalksDownAndUp) {
    FileSystem& stick = FileSystem::AddUsbStick();
    const std::string longName = std::string(200, 'n') + ".CAP";
    for (const std::string path : {"b.cap.txt", "c.Cap", "a\\x.CAP"})
        stick.WriteFile(path, Bytes(12));
    stick.WriteFile("a\\" + longName, {});
    ScanFileSystems();
    FolderView folder(u".cap", u".CAP");
    folder.SetPath(u"fs0:\\");

    EXPECT_THAT(folder.ReadRows().value(), ElementsAre(u"05/14/2024 09:00          <DIR>        a",
                                                       u"05/14/2024 09:00             12        b.cap.txt"));
    folder.Enter(folder.ReadEntry(0).value());
    EXPECT_EQ(folder.Path(), u"fs0:\\a\\");
    EXPECT_EQ(folder.ReadEntry(1)->Name, host::ToUtf16(longName));
    EXPECT_FALSE(folder.ReadEntry(3));

    folder.Enter({.Name = std::u16string(342, u'd'), .IsDirectory = true});
    folder.Enter(folder.ReadEntry(0).value());
    EXPECT_EQ(folder.Path(), u"fs0:\\");

    stick.Remove();
    EXPECT_FALSE(folder.ReadRows());
}

} // namespace
