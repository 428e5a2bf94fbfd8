// Open files and directories that close themselves.
#pragma once

#include "platform/pool.h"
#include "platform/uefi/storage.h"

struct FileCloser {
    void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
};

using FileHandle = std::unique_ptr<EFI_FILE_PROTOCOL, FileCloser>;

// Opens the root directory of the file system on the handle `volume`.
EFI_STATUS OpenRootDirectory(EFI_HANDLE volume, FileHandle& root);

EFI_STATUS OpenFileIn(EFI_FILE_PROTOCOL& directory, const char16_t* path, uint64_t mode, FileHandle& file);

// The record of that type which `GetInfo` gives, or null.
PoolPtr<void> GetFileInformation(EFI_FILE_PROTOCOL& file, const EFI_GUID& type);

// `Info` is EFI_FILE_INFO or EFI_FILE_SYSTEM_INFO.
template <typename Info>
PoolPtr<Info> GetFileInformation(EFI_FILE_PROTOCOL& file) {
    return PoolPtr<Info>(static_cast<Info*>(GetFileInformation(file, Info::GUID).release()));
}
