#pragma once

#include "platform/uefi/types.h"

#include <cstddef>

// Serves encoded pictures (PNG, BMP or JFIF) by image set and number. The data stays the provider's, and is good until
// the set is released.
struct IMAGE_RESOURCE_PROTOCOL {
    static constexpr EFI_GUID GUID = "DE97C321-8C29-4AA7-8543-18F4C3949A18"_guid;

    void* Reserved1[16];
    EFI_STATUS(EFIAPI* LoadImageSet)(const EFI_GUID* imageSet);
    EFI_STATUS(EFIAPI* GetImage)(const EFI_GUID* imageSet, uint16_t id, const uint8_t** data, size_t* size);
    EFI_STATUS(EFIAPI* ReleaseImageSet)(const EFI_GUID* imageSet);
    // Picture `id`, which is frame `frame` of a sequence of `frameCount`. Frames outside the sequence are refused.
    EFI_STATUS(EFIAPI* GetImageFrame)
    (const EFI_GUID* imageSet, uint16_t id, uint32_t frameCount, int32_t frame, const uint8_t** data, size_t* size);
};

static_assert(offsetof(IMAGE_RESOURCE_PROTOCOL, LoadImageSet) == 128);
static_assert(offsetof(IMAGE_RESOURCE_PROTOCOL, GetImageFrame) == 152);
