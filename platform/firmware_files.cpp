#include "platform/firmware_files.h"

#include "platform/protocol.h"

EFI_STATUS ReadVolumeSection(EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file, uint8_t sectionType,
                             size_t instance, PoolBytes& contents) {
    void* buffer = nullptr;
    size_t size = 0;
    uint32_t authentication = 0;
    const EFI_STATUS status =
        volume.ReadSection(&volume, &file, sectionType, instance, &buffer, &size, &authentication);
    contents = EFI_ERROR(status) ? PoolBytes() : PoolBytes::Adopt(static_cast<uint8_t*>(buffer), size);
    return status;
}

EFI_STATUS ReadFirmwareSection(const EFI_GUID& file, uint8_t sectionType, PoolBytes& contents) {
    for (EFI_HANDLE handle : LocateHandles<EFI_FIRMWARE_VOLUME2_PROTOCOL>()) {
        auto* volume = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(handle);
        if (volume != nullptr && !EFI_ERROR(ReadVolumeSection(*volume, file, sectionType, 0, contents)))
            return EFI_SUCCESS;
    }
    return EFI_NOT_FOUND;
}

EFI_HANDLE FindVolumeWithFile(const EFI_GUID& file) {
    for (EFI_HANDLE handle : LocateHandles<EFI_FIRMWARE_VOLUME2_PROTOCOL>()) {
        auto* volume = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(handle);
        size_t size = 0;
        uint8_t type = 0;
        uint32_t attributes = 0;
        uint32_t authentication = 0;
        if (volume != nullptr &&
            !EFI_ERROR(volume->ReadFile(volume, &file, nullptr, &size, &type, &attributes, &authentication)))
            return handle;
    }
    return nullptr;
}
