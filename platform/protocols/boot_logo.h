#pragma once

#include "platform/uefi/types.h"

// Firmware files whose raw section is a BMP or a baseline JPEG.
inline constexpr EFI_GUID DEFAULT_LOGO_FILE_GUID = "5B1F0C52-7A3E-4D68-9C41-2E8D6B07A1F3"_guid;
inline constexpr EFI_GUID TEXT_SCREEN_LOGO_FILE_GUID = "C4D92E17-36B8-4F05-A7D3-81F5E60C4B29"_guid;
inline constexpr EFI_GUID SETUP_HINT_IMAGE_FILE_GUID = "9E63A8D4-0F21-4B7C-85EA-D4372C19F6B0"_guid;

// Where an image goes on the screen. Its x and y count inwards from the edges that it is aligned to.
enum IMAGE_ALIGNMENT : uint32_t {
    IMAGE_ALIGN_TOP_LEFT = 0,
    IMAGE_ALIGN_TOP = 1,
    IMAGE_ALIGN_TOP_RIGHT = 2,
    IMAGE_ALIGN_RIGHT = 3,
    IMAGE_ALIGN_BOTTOM_RIGHT = 4,
    IMAGE_ALIGN_BOTTOM = 5,
    IMAGE_ALIGN_BOTTOM_LEFT = 6,
    IMAGE_ALIGN_LEFT = 7,
    IMAGE_ALIGN_CENTER = 8,
    IMAGE_ALIGN_CUSTOM = 9,
};

// Pictures that the system builder adds to the boot logo.
struct EFI_OEM_BADGING_PROTOCOL {
    static constexpr EFI_GUID GUID = "2D7B44E9-C1A6-4E93-B05F-6A8C13D7E542"_guid;

    // Hands out image number *instance, counted from 0, in a new pool buffer and advances the number; fails after the
    // last.
    EFI_STATUS(EFIAPI* GetImage)
    (EFI_OEM_BADGING_PROTOCOL* self, uint32_t* instance, uint8_t** image, size_t* size, IMAGE_ALIGNMENT* alignment,
     int64_t* x, int64_t* y);
};
