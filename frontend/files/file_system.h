// The volumes present, named like the shell's mappings ("fs0:\"), and the files on them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/files.h"

inline constexpr uint64_t FILE_MODE_CREATE = EFI_FILE_MODE_CREATE | EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;

// The volumes as they were at the last scan.
struct FS_VOLUME_LIST {
    // By volume number.
    std::vector<EFI_HANDLE> Handles;
    std::vector<std::u16string> Names;  // "fs2:\"
    std::vector<std::u16string> Labels; // "fs2:\ [512 MB]"

    // The USB volumes alone. A stick keeps its volume's name, so that every tool calls it the same.
    std::vector<size_t> UsbIndex;
    std::vector<std::u16string> UsbNames;
    std::vector<std::u16string> UsbLabels; // "fs2:\ [USB 512 MB]"

    size_t Count() const { return Handles.size(); }
    size_t UsbCount() const { return UsbIndex.size(); }
};

struct DIRECTORY_ENTRY {
    std::u16string Name;
    bool IsDirectory = false;
    uint64_t Size = 0; // 0 for a directory
    EFI_TIME Time{};   // of the last change
};

using DIRECTORY_LIST = std::vector<DIRECTORY_ENTRY>;

// The list of the tool that is open: the profile page or the updater.
extern FS_VOLUME_LIST gFileSystemVolumes;

// Fills gFileSystemVolumes. EFI_UNSUPPORTED when there is no volume at all.
EFI_STATUS ScanFileSystems();
void FreeFileSystemList();

// Replaces `list`, and says whether there is any volume.
bool EnumerateFileSystems(FS_VOLUME_LIST& list);

// The N of "fsN:...": 0 without digits, all ones without a colon or when it is too large.
uint64_t ParseFsIndex(std::u16string_view path);

// Opens "fsN:\path"; null on any failure.
FileHandle OpenVolumeFile(const FS_VOLUME_LIST& list, std::u16string_view path, uint64_t mode);

// Empty on failure, as for an empty file.
PoolBytes ReadWholeFile(EFI_FILE_PROTOCOL& file);

// Makes `contents` all that the file holds, and closes it. Only a complete write is a success. A new file that could
// not be filled is deleted.
EFI_STATUS WriteFileAt(FileHandle file, ByteSpan contents);

// Every directory but ".", and the files whose names contain either pattern. Nothing when it cannot be opened.
std::optional<DIRECTORY_LIST> ReadDirectoryList(const FS_VOLUME_LIST& list, std::u16string_view directory,
                                                std::u16string_view firstPattern, std::u16string_view secondPattern);
