#pragma once

#include "platform/uefi/types.h"

// "BootFlow", a volatile u32, changes what POST does on this boot. A nonzero "TPMBootFlow" goes before it.
inline constexpr char16_t BOOT_FLOW_VARIABLE_NAME[] = u"BootFlow";
inline constexpr EFI_GUID BOOT_FLOW_VARIABLE_GUID = "EF152FB4-7B2F-427D-BDB4-7E0A05826E64"_guid;
inline constexpr EFI_GUID TPM_BOOT_FLOW_VARIABLE_GUID = "B6460A49-0AC1-484F-AE58-F16EB239DB3D"_guid;

enum BOOT_FLOW : uint32_t {
    BOOT_FLOW_NORMAL = 0,
    BOOT_FLOW_GOTO_PAGE_F00C = 1,
    BOOT_FLOW_GOTO_PAGE_40 = 2,
    BOOT_FLOW_BOOT_TO_SETUP = 4,
    BOOT_FLOW_RETRY_BOOT = 5,
    BOOT_FLOW_BOOT_POPUP = 6,
    BOOT_FLOW_HAND_OFF = 7,
    BOOT_FLOW_GOTO_PAGE_79 = 9,
    BOOT_FLOW_HOTKEY_BOOT = 0xA,
    BOOT_FLOW_SHOW_BITMAP = 0xB,
    BOOT_FLOW_REGISTERED_KEY = 0x1005,
    BOOT_FLOW_FLASH_UPDATE = 0xA001,
    BOOT_FLOW_FLASH_UPDATE_2 = 0xA002,
};

// "EnterWyxUpdate", one byte: 1 starts the firmware updater on this boot.
inline constexpr char16_t UPDATE_REQUEST_VARIABLE_NAME[] = u"EnterWyxUpdate";
inline constexpr EFI_GUID UPDATE_REQUEST_VARIABLE_GUID = "96569704-FCF8-4D11-9972-95C0E1FF65B7"_guid;

// The driver that boots in the engine's place under BOOT_FLOW_HAND_OFF.
struct BOOT_HAND_OFF_PROTOCOL {
    static constexpr EFI_GUID GUID = "30CB7768-ECDE-445A-BAAC-665445095522"_guid;

    EFI_STATUS(EFIAPI* Boot)();
};

// The driver whose picture BOOT_FLOW_SHOW_BITMAP shows.
struct BOOT_FLOW_BITMAP_PROTOCOL {
    static constexpr EFI_GUID GUID = "8FE545E5-DCA9-4D52-BFCD-8F13E717015F"_guid;

    EFI_STATUS(EFIAPI* Continue)(BOOT_FLOW_BITMAP_PROTOCOL* self);
    // The image is a BMP file that stays the driver's.
    EFI_STATUS(EFIAPI* GetImage)(BOOT_FLOW_BITMAP_PROTOCOL* self, int64_t* x, int64_t* y, const uint8_t** image);
};
