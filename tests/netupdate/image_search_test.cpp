#include "netupdate/flash/image_search.h"

#include <gtest/gtest.h>

#include <variant>

#include "platform/protocol.h"
#include "platform/uefi/decompression.h"
#include "platform/uefi/firmware_volume.h"
#include "tests/host/firmware.h"
#include "tests/support/firmware_images.h"

namespace host {
namespace {

constexpr EFI_GUID WANTED = "0E3A4C1D-55B2-4F0B-9C6E-7A12D8F4B390"_guid;
constexpr EFI_GUID OTHER = "6B1F02A9-3D4E-4C87-A5B0-91E2C7D36F14"_guid;
constexpr EFI_GUID NESTED_VOLUME = "C2D95E07-81A4-4B3F-B6D2-4E0A9F17C853"_guid;
constexpr EFI_GUID STOCK_SHELL = "7C04A583-9E3E-4F1C-AD65-E05268D0B4D1"_guid;
constexpr char STOCK_CODE[] = "/usr/share/OVMF/OVMF_CODE_4M.fd";
constexpr uint8_t FILE_STATE_OFFSET = 23;
constexpr size_t VOLUME_LENGTH_OFFSET = 32;
constexpr size_t EXTENDED_HEADER_OFFSET = 52;

const Bytes CODE = {'M', 'Z', 1, 2, 3};

// The code of the wanted file, or the status of a search that did not find it.
using Result = std::variant<EFI_STATUS, Bytes>;

Bytes WantedFile() {
    return FfsFile(WANTED, EFI_FV_FILETYPE_DRIVER,
                   {Section(EFI_SECTION_DXE_DEPEX, {8}), Section(EFI_SECTION_PE32, CODE)});
}

Bytes NestingFile(const Bytes& volume) {
    return FfsFile(NESTED_VOLUME, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE,
                   {Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, volume)});
}

Result FindCode(const Bytes& image) {
    CImageSearch search;
    ImageSection found{};
    const EFI_STATUS status = search.FindSectionInImage(image, &WANTED, EFI_SECTION_PE32, found);
    if (EFI_ERROR(status))
        return status;
    EXPECT_EQ(found.whole.size(), found.data.size() + 4);
    return ToBytes(found.data);
}

const Result FOUND = CODE;
const Result NOT_FOUND = EFI_NOT_FOUND;

TEST(ImageSearch, FindsTheFileInVolumesNestedPlainAndLzmaCompressedBehindAPrefix) {
    InstallSectionDecoders();
    const Bytes inner = Volume({FfsFile(OTHER, EFI_FV_FILETYPE_RAW, {Bytes(9)}), WantedFile()});
    const Bytes prefix(3 * 4096, 0x5A);
    const struct {
        const char* what;
        Bytes image;
    } cases[] = {
        {"plain", Volume({WantedFile()})},
        {"after a prefix", prefix + Volume({WantedFile()})},
        {"in the second volume", Volume({}) + Volume({WantedFile()})},
        {"nested", Volume({NestingFile(inner)})},
        {"in the second volume of a file", Volume({FfsFile(NESTED_VOLUME, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE,
                                                           {Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, Volume({})),
                                                            Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, inner)})})},
        {"nested and compressed",
         prefix + Volume({FfsFile(NESTED_VOLUME, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE,
                                  {LzmaCompressedSection(Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, inner))})})},
        {"nested in a GUID-defined section",
         Volume({FfsFile(NESTED_VOLUME, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE,
                         {LzmaGuidedSection(Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, inner))})})},
    };
    for (const auto& [what, image] : cases)
        EXPECT_EQ(FindCode(image), FOUND) << what;
}

TEST(ImageSearch, FindsAKnownFileInTheLzmaCompressedVolumeOfTheStockFirmware) {
    InstallSectionDecoders();
    const Bytes stock = ReadHostFile(STOCK_CODE);
    CImageSearch search;
    ImageSection name{};
    ASSERT_EQ(search.FindSectionInImage(stock, &STOCK_SHELL, EFI_SECTION_USER_INTERFACE, name), EFI_SUCCESS);
    EXPECT_EQ(std::u16string_view(reinterpret_cast<const char16_t*>(name.data.data()), name.data.size() / 2),
              std::u16string_view(u"Shell", 6));
    ImageSection code{};
    ASSERT_EQ(search.FindSectionInImage(stock, &STOCK_SHELL, EFI_SECTION_PE32, code), EFI_SUCCESS);
    EXPECT_EQ(ReadAt<uint16_t>(code.data), 0x5A4D);
}

// Each case damages one field of a good image; the search must neither read past the end nor loop.
TEST(ImageSearch, DamagedSizesEndTheWalkWithoutReadingBeyondTheImage) {
    const Bytes good = Volume({WantedFile()}, 0);
    const size_t file = 72;
    const size_t code = file + 24 + 8;
    const auto damaged = [&](size_t offset, std::initializer_list<uint8_t> bytes) {
        Bytes image = good;
        std::ranges::copy(bytes, image.begin() + offset);
        return image;
    };
    const struct {
        const char* what;
        Bytes image;
        Result result;
    } cases[] = {
        {"the good one", good, FOUND},
        {"a volume longer than the image", damaged(VOLUME_LENGTH_OFFSET, {0xFF, 0xFF, 0, 0}), EFI_NOT_FOUND},
        {"a volume shorter than its header", damaged(VOLUME_LENGTH_OFFSET, {8, 0, 0, 0, 0, 0, 0, 0}), EFI_NOT_FOUND},
        {"an extended header beyond the end", damaged(EXTENDED_HEADER_OFFSET, {0xF0, 0xFF}), EFI_NOT_FOUND},
        {"a file of no size", damaged(file + 20, {0, 0, 0}), EFI_NOT_FOUND},
        {"a file beyond the volume", damaged(file + 20, {0xFF, 0xFF, 0x7F}), EFI_NOT_FOUND},
        {"a large file without its size", damaged(file + 19, {1}), EFI_NOT_FOUND},
        {"an erased file", damaged(file + FILE_STATE_OFFSET, {0xFF}), EFI_NOT_FOUND},
        {"a section of no size", damaged(code, {0, 0, 0}), EFI_NOT_FOUND},
        {"a section beyond the file", damaged(code, {0xF0, 0xFF, 0x00}), EFI_NOT_FOUND},
        {"an extended section size beyond the file", damaged(code, {0xFF, 0xFF, 0xFF}), EFI_NOT_FOUND},
    };
    for (const auto& [what, image, result] : cases) {
        // A copy ends where its memory does, so that a read beyond it is caught.
        const Bytes exact(image.begin(), image.end());
        EXPECT_EQ(FindCode(exact), result) << what;
    }
}

TEST(ImageSearch, NestingIsBoundedAndCompressionNeedsItsDecoders) {
    Bytes volume = Volume({WantedFile()});
    for (int level = 0; level < 3; ++level)
        volume = Volume({NestingFile(volume)});
    EXPECT_EQ(FindCode(volume), FOUND);
    for (int level = 0; level < 40; ++level)
        volume = Volume({NestingFile(volume)});
    EXPECT_EQ(FindCode(volume), NOT_FOUND);

    const Bytes compressed =
        Volume({FfsFile(WANTED, EFI_FV_FILETYPE_DRIVER, {LzmaCompressedSection(Section(EFI_SECTION_PE32, CODE))})});
    EXPECT_EQ(FindCode(compressed), NOT_FOUND) << "without the firmware's decompression";
    InstallSectionDecoders();
    EXPECT_EQ(FindCode(compressed), FOUND);
}

struct GuidedDecoderSpy : EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
    static EFI_STATUS EFIAPI Extract(EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL*, const void*, void**, size_t*, uint32_t*) {
        ++calls;
        return EFI_UNSUPPORTED;
    }
    static inline int calls = 0;
};

TEST(ImageSearch, OnlyProtocolsOfKnownEncodingsAreCalledForAGuidDefinedSection) {
    GuidedDecoderSpy spy{{GuidedDecoderSpy::Extract}};
    const auto guided = [](const EFI_GUID& encoding) {
        Bytes body(AsBytes(encoding).begin(), AsBytes(encoding).end());
        body.insert(body.end(), {24, 0, 1, 0, 7, 7, 7, 7});
        return Volume({FfsFile(WANTED, EFI_FV_FILETYPE_DRIVER,
                               {Section(EFI_SECTION_GUID_DEFINED, body), Section(EFI_SECTION_PE32, CODE)})});
    };
    // The image could name any protocol, and have it called with bytes of its choosing.
    InstallProtocolOnNewHandle(&spy, EFI_DECOMPRESS_PROTOCOL::GUID);
    EXPECT_EQ(FindCode(guided(EFI_DECOMPRESS_PROTOCOL::GUID)), FOUND);
    EXPECT_EQ(GuidedDecoderSpy::calls, 0);

    InstallProtocolOnNewHandle(&spy, SECTION_ENCODING_BROTLI_GUID);
    EXPECT_EQ(FindCode(guided(SECTION_ENCODING_BROTLI_GUID)), FOUND) << "a failed decoder only skips its section";
    EXPECT_EQ(GuidedDecoderSpy::calls, 1);
}

TEST(ImageSearch, AnLzmaPayloadWithoutDataIsRefused) {
    InstallSectionDecoders();
    CImageSearch search;
    ImageSection found{};
    Bytes body = {0, 1, 0, 0, 2};
    body.resize(5 + 13);
    const Bytes stream = Section(EFI_SECTION_COMPRESSION, body);
    EXPECT_EQ(search.FindSectionInImage(stream, nullptr, EFI_SECTION_PE32, found), EFI_INVALID_PARAMETER);
}

} // namespace
} // namespace host
