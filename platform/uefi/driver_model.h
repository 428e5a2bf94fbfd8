// Driver binding, controller names and driver health.
#pragma once

#include "platform/uefi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;

struct EFI_DRIVER_BINDING_PROTOCOL {
    static constexpr EFI_GUID GUID = "18A031AB-B443-4D1A-A5C0-0C09261E9F71"_guid;
    using Self = EFI_DRIVER_BINDING_PROTOCOL;

    EFI_STATUS(EFIAPI* Supported)(Self*, EFI_HANDLE controller, EFI_DEVICE_PATH_PROTOCOL* remainingPath);
    EFI_STATUS(EFIAPI* Start)(Self*, EFI_HANDLE controller, EFI_DEVICE_PATH_PROTOCOL* remainingPath);
    EFI_STATUS(EFIAPI* Stop)(Self*, EFI_HANDLE controller, size_t childCount, EFI_HANDLE* children);
    uint32_t Version;
    EFI_HANDLE ImageHandle;
    EFI_HANDLE DriverBindingHandle;
};

struct EFI_COMPONENT_NAME2_PROTOCOL {
    static constexpr EFI_GUID GUID = "6A7A5CFF-E8D9-4F70-BADA-75AB3025CE14"_guid;
    using Self = EFI_COMPONENT_NAME2_PROTOCOL;

    EFI_STATUS(EFIAPI* GetDriverName)(Self*, const char* language, const char16_t** name);
    EFI_STATUS(EFIAPI* GetControllerName)
    (Self*, EFI_HANDLE controller, EFI_HANDLE child, const char* language, const char16_t** name);
    const char* SupportedLanguages;
};

enum EFI_DRIVER_HEALTH_STATUS : uint32_t {
    EfiDriverHealthStatusHealthy,
    EfiDriverHealthStatusRepairRequired,
    EfiDriverHealthStatusConfigurationRequired,
    EfiDriverHealthStatusFailed,
    EfiDriverHealthStatusReconnectRequired,
    EfiDriverHealthStatusRebootRequired,
};

struct EFI_DRIVER_HEALTH_HII_MESSAGE {
    EFI_HII_HANDLE HiiHandle;
    EFI_STRING_ID StringId;
    uint64_t MessageCode;
};

using EFI_DRIVER_HEALTH_REPAIR_NOTIFY = EFI_STATUS(EFIAPI*)(size_t value, size_t limit);

struct EFI_DRIVER_HEALTH_PROTOCOL {
    static constexpr EFI_GUID GUID = "2A534210-9280-41D8-AE79-CADA01A2B127"_guid;
    using Self = EFI_DRIVER_HEALTH_PROTOCOL;

    EFI_STATUS(EFIAPI* GetHealthStatus)
    (Self*, EFI_HANDLE controller, EFI_HANDLE child, EFI_DRIVER_HEALTH_STATUS*,
     EFI_DRIVER_HEALTH_HII_MESSAGE** messages, EFI_HII_HANDLE* formHandle);
    EFI_STATUS(EFIAPI* Repair)(Self*, EFI_HANDLE controller, EFI_HANDLE child, EFI_DRIVER_HEALTH_REPAIR_NOTIFY);
};
