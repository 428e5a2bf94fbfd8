#include "platform/files.h"

#include "platform/protocol.h"

EFI_STATUS OpenRootDirectory(EFI_HANDLE volume, FileHandle& root) {
    root.reset();
    auto* fileSystem = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
    if (fileSystem == nullptr)
        return EFI_UNSUPPORTED;
    EFI_FILE_PROTOCOL* opened = nullptr;
    const EFI_STATUS status = fileSystem->OpenVolume(fileSystem, &opened);
    root.reset(EFI_ERROR(status) ? nullptr : opened);
    return status;
}

EFI_STATUS OpenFileIn(EFI_FILE_PROTOCOL& directory, const char16_t* path, uint64_t mode, FileHandle& file) {
    EFI_FILE_PROTOCOL* opened = nullptr;
    const EFI_STATUS status = directory.Open(&directory, &opened, path, mode, 0);
    file.reset(EFI_ERROR(status) ? nullptr : opened);
    return status;
}

PoolPtr<void> GetFileInformation(EFI_FILE_PROTOCOL& file, const EFI_GUID& type) {
    size_t size = 0;
    if (file.GetInfo(&file, &type, &size, nullptr) != EFI_BUFFER_TOO_SMALL)
        return nullptr;
    // The slack covers a record's tail padding and terminates a name that the driver left open.
    PoolPtr<void> record(AllocateZeroedBuffer(size + sizeof(uint64_t)));
    if (!record || EFI_ERROR(file.GetInfo(&file, &type, &size, record.get())))
        return nullptr;
    return record;
}
