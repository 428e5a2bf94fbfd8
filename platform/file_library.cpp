#include "platform/file_library.h"

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/firmware_files.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/text.h"

struct EFI_OPEN_FILE {
    // Null for a firmware file, which is held whole in `contents`.
    FileHandle handle;
    PoolBytes contents;
    uint64_t size = 0;
    uint64_t position = 0;
};

namespace {

PoolArray<EFI_HANDLE> gFileSystems;
PoolArray<EFI_HANDLE> gFirmwareVolumes;

// The handle that a device name such as "fs2" stands for, or null.
EFI_HANDLE FindDevice(std::string_view device, std::string_view kind, const PoolArray<EFI_HANDLE>& handles) {
    if (!device.starts_with(kind))
        return nullptr;
    const std::optional index = ParseUnsigned(device.substr(kind.size()));
    return index && *index < handles.size() ? handles[*index] : nullptr;
}

bool OpenOnFileSystem(EFI_HANDLE volume, const PoolString& path, EFI_OPEN_FILE& file) {
    std::replace(path.get(), path.get() + TextView(path).size(), u'/', u'\\');
    FileHandle root;
    if (EFI_ERROR(OpenRootDirectory(volume, root)) ||
        EFI_ERROR(OpenFileIn(*root, path.get(), EFI_FILE_MODE_READ, file.handle)))
        return false;
    const PoolPtr<EFI_FILE_INFO> info = GetFileInformation<EFI_FILE_INFO>(*file.handle);
    if (!info || (info->Attribute & EFI_FILE_DIRECTORY) != 0)
        return false;
    file.size = info->FileSize;
    return true;
}

bool OpenInFirmwareVolume(EFI_HANDLE handle, std::u16string_view guidText, EFI_OPEN_FILE& file) {
    auto* volume = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(handle);
    PoolBytes key;
    if (volume == nullptr || !key.Resize(volume->KeySize))
        return false;
    for (;;) {
        uint8_t type = EFI_FV_FILETYPE_ALL;
        EFI_GUID name{};
        uint32_t attributes = 0;
        size_t size = 0;
        if (EFI_ERROR(volume->GetNextFile(volume, key.data(), &type, &name, &attributes, &size)))
            return false;
        std::array<char16_t, 40> nameText;
        if (!EqualsIgnoringCase(Format(nameText, u"%g", name), guidText))
            continue;
        const EFI_STATUS status = ReadVolumeSection(*volume, name, EFI_SECTION_RAW, 0, file.contents);
        file.size = file.contents.size();
        return !EFI_ERROR(status);
    }
}

} // namespace

void RefreshFileDeviceLists() {
    gFileSystems = LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>();
    gFirmwareVolumes = LocateHandles<EFI_FIRMWARE_VOLUME2_PROTOCOL>();
}

size_t CountFileSystems() {
    return gFileSystems.size();
}

EFI_OPEN_FILE* EfiOpen(std::string_view name) {
    const size_t colon = name.find(':');
    if (colon == std::string_view::npos)
        return nullptr;
    if (gFileSystems.empty() && gFirmwareVolumes.empty())
        RefreshFileDeviceLists();

    const std::string_view device = name.substr(0, colon);
    const PoolString path = DuplicateText(name.substr(colon + 1));
    PoolPtr<EFI_OPEN_FILE> file = MakePoolObject<EFI_OPEN_FILE>();
    if (!path || !file)
        return nullptr;
    if (EFI_HANDLE volume = FindDevice(device, "fs", gFileSystems))
        return OpenOnFileSystem(volume, path, *file) ? file.release() : nullptr;
    if (EFI_HANDLE volume = FindDevice(device, "fv", gFirmwareVolumes))
        return OpenInFirmwareVolume(volume, TextView(path), *file) ? file.release() : nullptr;
    return nullptr;
}

EFI_STATUS EfiRead(EFI_OPEN_FILE* file, void* buffer, size_t* size) {
    EFI_STATUS status = EFI_SUCCESS;
    if (file->handle)
        status = file->handle->Read(file->handle.get(), size, buffer);
    else
        *size = CopyBytes({static_cast<uint8_t*>(buffer), *size}, ByteSpan(file->contents).subspan(file->position));
    if (EFI_ERROR(status))
        *size = 0;
    file->position += *size;
    return status;
}

EFI_STATUS EfiSeek(EFI_OPEN_FILE* file, int64_t offset, SeekOrigin origin) {
    const uint64_t base = origin == SeekOrigin::Start ? 0 : origin == SeekOrigin::End ? file->size : file->position;
    const uint64_t position = base + static_cast<uint64_t>(offset);
    if (position > file->size)
        return EFI_INVALID_PARAMETER;
    const EFI_STATUS status = file->handle ? file->handle->SetPosition(file->handle.get(), position) : EFI_SUCCESS;
    if (!EFI_ERROR(status))
        file->position = position;
    return status;
}

uint64_t EfiTell(const EFI_OPEN_FILE* file) {
    return file->position;
}

uint64_t EfiSize(const EFI_OPEN_FILE* file) {
    return file->size;
}

void EfiClose(EFI_OPEN_FILE* file) {
    PoolPtr<EFI_OPEN_FILE>{file}.reset();
}
