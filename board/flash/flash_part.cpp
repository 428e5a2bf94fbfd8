#include "board/flash/flash_part.h"

#include "board/flash/update_image.h"
#include "platform/build_settings.h"
#include "platform/debug.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace board {
namespace {

constexpr size_t PART_SIZE = size_t{32} << 20;
constexpr size_t BLOCK_SIZE = size_t{32} << 10;
constexpr size_t BLOCK_WRITE_MICROSECONDS = 50'000;
constexpr size_t VERSION_HALF_LENGTH = sizeof(UPDATE_IMAGE_HEADER::VersionHigh);
constexpr uint32_t REFUSED = 1;

PoolBytes gPart;
uint32_t gModeWord;
uint32_t gRemainingBlocks;
char gModel[sizeof(UPDATE_IMAGE_HEADER::Model) + 1];
char gVersionHigh[VERSION_HALF_LENGTH + 1];
char gVersionLow[VERSION_HALF_LENGTH + 1];
char gBuildDate[sizeof(UPDATE_IMAGE_HEADER::BuildDate) + 1];

FLASH_STATUS_BLOCK gStatus{.VersionHigh = gVersionHigh,
                           .VersionLow = gVersionLow,
                           .BuildDate = gBuildDate,
                           .ModeWord = &gModeWord,
                           .RemainingCount = &gRemainingBlocks,
                           .ModelName = gModel,
                           .ErrorText = ""};

void Describe(std::string_view model, std::string_view versionHigh, std::string_view versionLow,
              std::string_view date) {
    CopyText(gModel, model);
    CopyText(gVersionHigh, versionHigh);
    CopyText(gVersionLow, versionLow);
    CopyText(gBuildDate, date);
}

ByteSpan Refuse(const char* reason) {
    gStatus.ErrorText = reason;
    DebugPrint("Flash part: %a\n", reason);
    return {};
}

// The firmware in an image that is whole and made for this board; else empty.
ByteSpan AcceptImage(const void* start) {
    const auto* bytes = static_cast<const uint8_t*>(start);
    const auto common = *ReadAt<FLASH_CAPSULE_HEADER>({bytes, sizeof(FLASH_CAPSULE_HEADER)});
    const size_t size = common.Capsule.CapsuleImageSize;
    if (gModeWord != FLASH_MODE_UPDATE)
        return Refuse("The flash mode is not supported.");
    if (common.Capsule.CapsuleGuid != FLASH_IMAGE_CAPSULE_GUID || common.FirmwareOffset < sizeof(UPDATE_IMAGE_HEADER) ||
        common.FirmwareOffset >= size || size - common.FirmwareOffset > PART_SIZE)
        return Refuse("The image has no valid header.");

    const ByteSpan image(bytes, size);
    const auto header = *ReadAt<UPDATE_IMAGE_HEADER>(image);
    if (header.Crc32 != Crc32(image.subspan(offsetof(UPDATE_IMAGE_HEADER, Model))))
        return Refuse("The image is damaged.");
    if (BoundedText(header.Model) != BOARD_MODEL)
        return Refuse("The image is for another board.");

    Describe(BoundedText(header.Model), BoundedText(header.VersionHigh), BoundedText(header.VersionLow),
             BoundedText(header.BuildDate));
    const ByteSpan firmware = image.subspan(common.FirmwareOffset);
    gRemainingBlocks = static_cast<uint32_t>(AlignUp(firmware.size(), BLOCK_SIZE) / BLOCK_SIZE);
    return firmware;
}

uint32_t EFIAPI CheckImage(const void* image, FLASH_PROGRESS_CALLBACK, size_t) {
    return AcceptImage(image).empty() ? REFUSED : FLASH_ACCEPTED;
}

uint32_t EFIAPI Flash(const void* image, FLASH_PROGRESS_CALLBACK progress, size_t) {
    const ByteSpan firmware = AcceptImage(image);
    if (firmware.empty())
        return REFUSED;
    if (!gPart.Resize(firmware.size())) {
        Refuse("There is not enough memory.");
        return REFUSED;
    }

    DebugPrint("Flash part: writing version %a%a\n", gVersionHigh, gVersionLow);
    for (size_t offset = 0; offset < firmware.size(); offset += BLOCK_SIZE) {
        const size_t size = std::min(BLOCK_SIZE, firmware.size() - offset);
        CopyBytes(MutableByteSpan(gPart).subspan(offset), firmware.subspan(offset, size));
        gBS->Stall(BLOCK_WRITE_MICROSECONDS);
        --gRemainingBlocks;
        progress();
    }
    DebugPrint("Flash part: holds %d bytes with CRC-32 %08X\n", gPart.size(), Crc32(gPart));
    return FLASH_ACCEPTED;
}

FLASH_PROTOCOL gFlash{.StatusBlock = &gStatus, .Flash = Flash, .CheckImage = CheckImage};

} // namespace

EFI_STATUS InstallFlashProtocol() {
    Describe(BOARD_MODEL, FIRMWARE_VERSION, FIRMWARE_VERSION.substr(VERSION_HALF_LENGTH), FIRMWARE_DATE);
    return InstallProtocolOnNewHandle(&gFlash);
}

ByteSpan FlashPartContents() {
    return gPart;
}

} // namespace board
