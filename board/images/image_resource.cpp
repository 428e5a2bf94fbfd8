#include "board/images/image_resource.h"

#include "platform/bytes.h"
#include "platform/firmware_files.h"
#include "platform/protocol.h"
#include "platform/protocols/image_resource.h"
#include "platform/protocols/picture_ids.h"

namespace board {
namespace {

// tools/art/render_pictures.py writes this file.
constexpr EFI_GUID PICTURE_SET_FILE_GUID = "6E2B9D41-57A3-4C8E-B1F6-0D94A7C3528B"_guid;
constexpr uint32_t PICTURE_SET_SIGNATURE = 0x43495056; // "VPIC"

struct PICTURE_SET_ENTRY {
    uint32_t Id;
    uint32_t Offset;
    uint32_t Size;
};
static_assert(sizeof(PICTURE_SET_ENTRY) == 12);

// Empty while the set is not loaded.
PoolBytes gPictureSet;

bool IsOurSet(const EFI_GUID* imageSet) {
    return imageSet && *imageSet == GUI_IMAGE_SET_GUID;
}

EFI_STATUS EFIAPI LoadImageSet(const EFI_GUID* imageSet) {
    if (!IsOurSet(imageSet)) {
        return EFI_NOT_FOUND;
    }
    if (!gPictureSet.empty()) {
        return EFI_SUCCESS;
    }
    PoolBytes file;
    if (const EFI_STATUS status = ReadFirmwareSection(PICTURE_SET_FILE_GUID, EFI_SECTION_RAW, file);
        EFI_ERROR(status)) {
        return status;
    }
    if (ReadAt<uint32_t>(file) != PICTURE_SET_SIGNATURE) {
        return EFI_VOLUME_CORRUPTED;
    }
    gPictureSet = std::move(file);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReleaseImageSet(const EFI_GUID* imageSet) {
    if (!IsOurSet(imageSet)) {
        return EFI_NOT_FOUND;
    }
    gPictureSet.Reset();
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetImage(const EFI_GUID* imageSet, uint16_t id, const uint8_t** data, size_t* size) {
    if (!data || !size) {
        return EFI_INVALID_PARAMETER;
    }
    ByteReader reader(gPictureSet);
    reader.Skip(sizeof(PICTURE_SET_SIGNATURE));
    for (uint32_t count = reader.U32(); IsOurSet(imageSet) && reader.Ok() && count > 0; --count) {
        const auto entry = reader.Read<PICTURE_SET_ENTRY>();
        if (reader.Ok() && entry.Id == id && FitsWithin(entry.Offset, entry.Size, gPictureSet.size())) {
            *data = gPictureSet.data() + entry.Offset;
            *size = entry.Size;
            return EFI_SUCCESS;
        }
    }
    return EFI_NOT_FOUND;
}

// Every frame is a picture of its own here.
EFI_STATUS EFIAPI GetImageFrame(const EFI_GUID* imageSet, uint16_t id, uint32_t frameCount, int32_t frame,
                                const uint8_t** data, size_t* size) {
    if (frame < 0 || static_cast<uint32_t>(frame) >= frameCount) {
        return EFI_INVALID_PARAMETER;
    }
    return GetImage(imageSet, id, data, size);
}

IMAGE_RESOURCE_PROTOCOL gImageResource{
    .LoadImageSet = LoadImageSet,
    .GetImage = GetImage,
    .ReleaseImageSet = ReleaseImageSet,
    .GetImageFrame = GetImageFrame,
};

} // namespace

EFI_STATUS InstallImageResource() {
    return InstallProtocolOnNewHandle(&gImageResource);
}

} // namespace board
