/*
 * Tests what becomes of a downloaded archive: UnzipDownload unpacks it and takes over its file
 * name, and CopyFileToUSB puts the result on the USB drives. The context in the fixture carries
 * the state between the two, so a test first assigns the archive to zipRom, then unpacks, then
 * copies. Faulty archives are mostly a good one with a single header field overwritten.
 */
#include "netupdate/net/download.h"

#include <gmock/gmock.h>

#include "tests/host/firmware.h"
#include "tests/host/paths.h"
#include "tests/host/storage.h"
#include "tests/support/zip_archive.h"

namespace {

// These offsets count from the start of the ZIP local file header, which is also the start of the
// archive. The fields are little-endian.
constexpr size_t NAME_LENGTH_OFFSET = 26;
constexpr size_t CRC_OFFSET = 14;
constexpr size_t COMPRESSED_SIZE_OFFSET = 18;
constexpr size_t SIZE_OFFSET = 22;

host::Bytes FirmwareLike(size_t size) {
    host::Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i % 251 < 200 ? 0xFF : i * 7);
    return bytes;
}

// Takes the archive by value, so the caller's good one stays usable for the next case.
host::Bytes Changed(host::Bytes bytes, size_t offset, size_t size, uint32_t value) {
    StoreLittleEndian(MutableByteSpan(bytes).subspan(offset, size), value);
    return bytes;
}

class Unzip : public testing::Test {
protected:
    EFI_STATUS UnzipArchive(const host::Bytes& archive) {
        EXPECT_TRUE(m_context->zipRom.Assign(archive));
        return UnzipDownload(*m_context);
    }

    PoolPtr<HTTP_CONTEXT> m_context = MakePoolObject<HTTP_CONTEXT>();
    const host::Bytes m_image = FirmwareLike(300000);
};

TEST_F(Unzip, AnArchiveOfTheZipToolIsUnpackedAndNamed) {
    ASSERT_EQ(UnzipArchive(host::ZipOf("K770MAXI.ROM", m_image)), EFI_SUCCESS);
    EXPECT_EQ(host::ToBytes(m_context->Rom), m_image);
    EXPECT_EQ(std::u16string_view(m_context->outFileName), u"K770MAXI.ROM");
    // The name also has to reach the first entry of the backup file table.
    EXPECT_EQ(std::u16string_view(gStg2BackupFileNames1[0].FileName), u"K770MAXI.ROM");
}

TEST_F(Unzip, EveryFaultOfTheArchiveIsACrcError) {
    const host::Bytes good = host::ZipOf("K770MAXI.ROM", m_image);
    const uint32_t compressedSize = LoadLittleEndian(ByteSpan(good).subspan(COMPRESSED_SIZE_OFFSET, 4));
    struct Case {
        std::string what;
        host::Bytes archive;
    };
    // The first cut keeps the fixed 30-byte header, the 12 characters of the name and half as many
    // bytes as the compressed data has; the second ends within the header itself.
    std::vector<Case> cases{
        {"stored without compression", host::ZipOf("K770MAXI.ROM", m_image, "-0")},
        {"cut inside the data", host::Bytes(good.begin(), good.begin() + 30 + 12 + compressedSize / 2)},
        {"cut inside the header", host::Bytes(good.begin(), good.begin() + 20)},
        {"a name of 130 characters", host::ZipOf(std::string(130, 'N'), m_image)},
    };
    cases.push_back({"another CRC", Changed(good, CRC_OFFSET, 4, 0x12345678)});
    cases.push_back({"an uncompressed size too small", Changed(good, SIZE_OFFSET, 4, 1000)});
    // The extreme values matter: adding an offset to UINT32_MAX wraps around, and adding one to
    // INT32_MAX overflows a signed 32-bit sum, so a careless bounds check would let them pass.
    cases.push_back({"an uncompressed size beyond any flash", Changed(good, SIZE_OFFSET, 4, UINT32_MAX)});
    cases.push_back({"a compressed size beyond the body", Changed(good, COMPRESSED_SIZE_OFFSET, 4, INT32_MAX)});
    cases.push_back({"a name beyond the body", Changed(good, NAME_LENGTH_OFFSET, 2, UINT16_MAX)});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(UnzipArchive(test.archive), EFI_CRC_ERROR);
        // All cases share one context, and none may leave a partly unpacked image behind.
        EXPECT_TRUE(m_context->Rom.empty());
    }
}

TEST_F(Unzip, TheCopyGoesToTheRootOfEveryUsbDriveUnderItsBareName) {
    host::FileSystem& first = host::FileSystem::AddUsbStick(0);
    host::FileSystem& second = host::FileSystem::AddUsbStick(1);
    // The disk is there to show that drives other than USB ones get nothing.
    host::FileSystem& disk = host::FileSystem::AddSataDisk();
    // An older, longer file must not leave its tail behind.
    second.WriteFile("K770MAXI.ROM", host::Bytes(m_image.size() + 5000, 0xAA));

    // Both kinds of separator occur in the path, and everything up to the last one has to go.
    ASSERT_EQ(UnzipArchive(host::ZipOf("..\\../updates/K770MAXI.ROM", m_image)), EFI_SUCCESS);
    EXPECT_EQ(CopyFileToUSB(*m_context, true), EFI_SUCCESS);
    for (const host::FileSystem* stick : {&first, &second}) {
        // Exactly one file: neither the archive nor an "updates" folder may be left beside it.
        EXPECT_THAT(stick->FilePaths(), testing::ElementsAre("K770MAXI.ROM"));
        EXPECT_EQ(stick->ReadFile("K770MAXI.ROM"), m_image);
    }
    EXPECT_TRUE(disk.FilePaths().empty());
}

TEST_F(Unzip, WithoutUnpackingTheArchiveItselfIsCopied) {
    host::FileSystem& stick = host::FileSystem::AddUsbStick();
    const host::Bytes archive = host::ZipOf("K770MAXI.ROM", m_image);
    // Nothing is unpacked here, so the copy gets the fixed name Download.zip.
    ASSERT_TRUE(m_context->zipRom.Assign(archive));
    EXPECT_EQ(CopyFileToUSB(*m_context, false), EFI_SUCCESS);
    EXPECT_EQ(stick.ReadFile("Download.zip"), archive);
}

} // namespace
