// The board's access to its firmware flash part, and the images that it takes.
#pragma once

#include "platform/uefi/services.h"

// The firmware file of an update image that holds the driver which writes that image.
inline constexpr EFI_GUID FLASH_DRIVER_FILE_GUID = "97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"_guid;
inline constexpr EFI_GUID FLASH_IMAGE_CAPSULE_GUID = "4A3CA68B-7723-48FB-803D-578CC1FEC44D"_guid;

// An update image may begin with this. What stands between it and the firmware is the board's own business.
struct [[gnu::packed]] FLASH_CAPSULE_HEADER {
    EFI_CAPSULE_HEADER Capsule;
    uint16_t FirmwareOffset;
};
static_assert(sizeof(FLASH_CAPSULE_HEADER) == 30);

// What the caller puts into `ModeWord` before each call, and passes as the last argument.
inline constexpr uint32_t FLASH_MODE_UPDATE = 0x40101;
inline constexpr size_t FLASH_CALL_OPTIONS = 16;

inline constexpr uint32_t FLASH_ACCEPTED = 0;

// The texts describe the image last handed over, and the running firmware before that.
struct [[gnu::packed]] FLASH_STATUS_BLOCK {
    uint8_t Private0[0x19];
    const char* VersionHigh;
    const char* VersionLow;
    uint8_t Private29[8];
    const char* BuildDate;
    uint8_t Private39[4];
    uint32_t* ModeWord;
    // Counted down while the part is written.
    const volatile uint32_t* RemainingCount;
    const char* ModelName;
    // Why `Flash` refused.
    const char* ErrorText;
};
static_assert(offsetof(FLASH_STATUS_BLOCK, VersionHigh) == 0x19);
static_assert(offsetof(FLASH_STATUS_BLOCK, BuildDate) == 0x31);
static_assert(offsetof(FLASH_STATUS_BLOCK, ModeWord) == 0x3D);
static_assert(offsetof(FLASH_STATUS_BLOCK, ErrorText) == 0x55);

using FLASH_PROGRESS_CALLBACK = void(EFIAPI*)();

// Neither member is told the length of the image: it is taken from the image's own header.
struct FLASH_PROTOCOL {
    static constexpr EFI_GUID GUID = "87D4C966-0B3D-486B-8D53-E5D1C9D82E40"_guid;

    void* Private;
    FLASH_STATUS_BLOCK* StatusBlock;
    uint32_t(EFIAPI* Flash)(const void* image, FLASH_PROGRESS_CALLBACK, size_t options);
    // Whether the image belongs to this board. Writes nothing.
    uint32_t(EFIAPI* CheckImage)(const void* image, FLASH_PROGRESS_CALLBACK, size_t options);
};

// Told who is about to write the flash part; a board need not have it.
struct FLASH_CALLER_NAME_PROTOCOL {
    static constexpr EFI_GUID GUID = "F42F7782-012E-4C12-9956-49F94304F721"_guid;

    void* Private[2];
    EFI_STATUS(EFIAPI* SetCallerName)(FLASH_CALLER_NAME_PROTOCOL* self, const char16_t* name);
};
