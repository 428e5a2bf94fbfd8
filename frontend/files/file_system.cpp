#include "frontend/files/file_system.h"

#include "frontend/texts.h"
#include "platform/device_paths.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "resources/strings/units.h"

FS_VOLUME_LIST gFileSystemVolumes;

namespace {

constexpr unsigned MEGABYTE_SHIFT = 20;
constexpr size_t FIRST_ENTRY_BUFFER_SIZE = 288;
// As many as a FAT directory can hold; a damaged one may run in a circle.
constexpr size_t MAX_DIRECTORY_ENTRIES = UINT16_MAX;

// A USB node before any other kind of bus, and no optical disc.
bool IsUsbVolume(EFI_HANDLE volume) {
    bool isUsb = false;
    for (const EFI_DEVICE_PATH_PROTOCOL& node : DevicePathNodes(DevicePathFromHandle(volume))) {
        if (node.Type == MEDIA_DEVICE_PATH && node.SubType == MEDIA_CDROM_DP)
            return false;
        if (node.Type != MESSAGING_DEVICE_PATH)
            continue;
        if (node.SubType != MSG_USB_DP)
            break;
        isUsb = true;
    }
    return isUsb;
}

std::optional<uint64_t> ReadVolumeMegabytes(EFI_HANDLE volume) {
    FileHandle root;
    if (EFI_ERROR(OpenRootDirectory(volume, root)))
        return std::nullopt;
    const auto information = GetFileInformation<EFI_FILE_SYSTEM_INFO>(*root);
    return information ? std::optional(information->VolumeSize >> MEGABYTE_SHIFT) : std::nullopt;
}

void AddVolume(FS_VOLUME_LIST& list, EFI_HANDLE volume) {
    const size_t number = list.Count();
    const std::u16string name = FormatText(u"fs%d:\\", number);
    const std::optional<uint64_t> size = ReadVolumeMegabytes(volume);
    list.Handles.push_back(volume);
    list.Names.push_back(name);
    list.Labels.push_back(size ? FormatText(EngineText(STRING_VOLUME_LABEL), name, *size) : name);
    if (IsUsbVolume(volume)) {
        list.UsbLabels.push_back(size ? FormatText(EngineText(STRING_USB_VOLUME_LABEL), name, *size) : name);
        list.UsbNames.push_back(name);
        list.UsbIndex.push_back(number);
    }
}

std::u16string_view TrimCharFromEnds(std::u16string_view text, char16_t character) {
    text.remove_prefix(std::min(text.find_first_not_of(character), text.size()));
    return text.substr(0, text.find_last_not_of(character) + 1);
}

EFI_STATUS WriteFromStart(EFI_FILE_PROTOCOL& file, ByteSpan contents) {
    size_t written = contents.size();
    EFI_STATUS status = file.SetPosition(&file, 0);
    if (!EFI_ERROR(status))
        status = file.Write(&file, &written, contents.data());
    return !EFI_ERROR(status) && written != contents.size() ? EFI_VOLUME_FULL : status;
}

EFI_STATUS CutFile(EFI_FILE_PROTOCOL& file, uint64_t size) {
    const auto information = GetFileInformation<EFI_FILE_INFO>(file);
    if (!information)
        return EFI_DEVICE_ERROR;
    if (information->FileSize <= size)
        return EFI_SUCCESS;
    information->FileSize = size;
    return file.SetInfo(&file, &EFI_FILE_INFO::GUID, information->Size, information.get());
}

// Nothing at the end of the directory and after an error. `buffer` grows to fit the longest name.
std::optional<DIRECTORY_ENTRY> ReadDirectoryEntry(EFI_FILE_PROTOCOL& directory, PoolBytes& buffer) {
    size_t size = buffer.size();
    EFI_STATUS status = directory.Read(&directory, &size, buffer.data());
    if (size > buffer.size()) {
        if (!buffer.Resize(size))
            return std::nullopt;
        status = directory.Read(&directory, &size, buffer.data());
    }
    constexpr size_t NAME_OFFSET = offsetof(EFI_FILE_INFO, FileName);
    if (EFI_ERROR(status) || size <= NAME_OFFSET || size > buffer.size())
        return std::nullopt;

    const auto& record = *reinterpret_cast<const EFI_FILE_INFO*>(buffer.data());
    const bool isDirectory = (record.Attribute & EFI_FILE_DIRECTORY) != 0;
    const std::span<const char16_t> name(record.FileName, (size - NAME_OFFSET) / sizeof(char16_t));
    return DIRECTORY_ENTRY{.Name = std::u16string(BoundedText(name)),
                           .IsDirectory = isDirectory,
                           .Size = isDirectory ? 0 : record.FileSize,
                           .Time = record.ModificationTime};
}

} // namespace

bool EnumerateFileSystems(FS_VOLUME_LIST& list) {
    list = {};
    for (EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>())
        AddVolume(list, volume);
    return list.Count() != 0;
}

EFI_STATUS ScanFileSystems() {
    return EnumerateFileSystems(gFileSystemVolumes) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

void FreeFileSystemList() {
    gFileSystemVolumes = {};
}

uint64_t ParseFsIndex(std::u16string_view path) {
    const size_t colon = path.find(u':');
    if (colon == path.npos)
        return UINT64_MAX;
    std::u16string_view digits = TrimCharFromEnds(TrimCharFromEnds(path.substr(0, colon), u'f'), u's');
    digits = TrimCharFromEnds(digits, u' ');
    digits = digits.substr(0, digits.find_first_not_of(u"0123456789"));
    return digits.empty() ? 0 : ParseUnsigned(digits).value_or(UINT64_MAX);
}

FileHandle OpenVolumeFile(const FS_VOLUME_LIST& list, std::u16string_view path, uint64_t mode) {
    const uint64_t volume = ParseFsIndex(path);
    const size_t start = path.find(u'\\');
    FileHandle root;
    if (volume >= list.Count() || start == path.npos || EFI_ERROR(OpenRootDirectory(list.Handles[volume], root)))
        return nullptr;

    FileHandle file;
    OpenFileIn(*root, std::u16string(path.substr(start)).c_str(), mode, file);
    if (file && mode == EFI_FILE_MODE_READ)
        file->SetPosition(file.get(), 0);
    return file;
}

PoolBytes ReadWholeFile(EFI_FILE_PROTOCOL& file) {
    if (EFI_ERROR(file.SetPosition(&file, 0)))
        return {};
    const auto information = GetFileInformation<EFI_FILE_INFO>(file);
    PoolBytes contents;
    if (!information || information->FileSize == 0 || !contents.Resize(information->FileSize))
        return {};
    size_t size = contents.size();
    if (EFI_ERROR(file.Read(&file, &size, contents.data())))
        return {};
    contents.Truncate(size);
    return contents;
}

EFI_STATUS WriteFileAt(FileHandle file, ByteSpan contents) {
    const auto before = GetFileInformation<EFI_FILE_INFO>(*file);
    EFI_STATUS status = WriteFromStart(*file, contents);
    if (!EFI_ERROR(status))
        status = CutFile(*file, contents.size());
    // Closing would write the rest out too, but cannot report a failure.
    if (!EFI_ERROR(status))
        status = file->Flush(file.get());

    if (EFI_ERROR(status) && before && before->FileSize == 0) {
        EFI_FILE_PROTOCOL* unfinished = file.release();
        unfinished->Delete(unfinished);
    }
    return status;
}

std::optional<DIRECTORY_LIST> ReadDirectoryList(const FS_VOLUME_LIST& list, std::u16string_view directory,
                                                std::u16string_view firstPattern, std::u16string_view secondPattern) {
    const FileHandle opened = OpenVolumeFile(list, directory, EFI_FILE_MODE_READ);
    PoolBytes buffer;
    if (!opened || !buffer.Resize(FIRST_ENTRY_BUFFER_SIZE))
        return std::nullopt;

    DIRECTORY_LIST entries;
    for (size_t count = 0; count < MAX_DIRECTORY_ENTRIES; ++count) {
        std::optional<DIRECTORY_ENTRY> entry = ReadDirectoryEntry(*opened, buffer);
        if (!entry)
            break;
        const std::u16string& name = entry->Name;
        const bool matches = name.find(firstPattern) != name.npos || name.find(secondPattern) != name.npos;
        if (entry->IsDirectory ? name != u"." : matches)
            entries.push_back(std::move(*entry));
    }
    return entries;
}
