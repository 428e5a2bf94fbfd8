#pragma once

#include "platform/uefi/types.h"

// Optional protocols through which a board takes part in starting an operating system.

// "BbsPopupCalled" and "LastBoot", from which a board decides whether the next boot may take its fast path.
inline constexpr EFI_GUID FAST_BOOT_VARIABLE_GUID = "B540A530-6978-4DA7-91CB-7207D764D262"_guid;

struct VENDOR_LOADER_INFO {
    uint8_t Present;
    uint8_t Reserved;
    char16_t Folder[100]; // under "EFI"
};
static_assert(sizeof(VENDOR_LOADER_INFO) == 202);

// Starts the system builder's own loader, such as a recovery system, in place of the chosen one.
struct LOADER_ASSIST_PROTOCOL {
    static constexpr EFI_GUID GUID = "473A2909-ED0E-4A61-8792-DC3383C8C01A"_guid;

    void* Reserved;
    void(EFIAPI* NotifySetupEntry)();
    BOOLEAN(EFIAPI* IsLoaderRequested)();
    void(EFIAPI* GetLoaderInfo)(VENDOR_LOADER_INFO* info);
};

struct BOOT_NOTIFY_PROTOCOL {
    static constexpr EFI_GUID GUID = "A33319B5-8EE1-45E0-8C9F-809F5B0902CC"_guid;

    void(EFIAPI* BeforeBoot)();
    void(EFIAPI* AfterBoot)();
};

struct TABLE_COPY {
    void* Address;
    size_t Size;
};

// Copies a table into the legacy region, where older loaders search for it.
struct TABLE_COPY_PROTOCOL {
    static constexpr EFI_GUID GUID = "01FA319E-C36C-4F19-9D9D-D0290DBEE928"_guid;

    void* Reserved;
    EFI_STATUS(EFIAPI* Copy)(const void* source, size_t alignment, size_t length, TABLE_COPY* copy);
};
