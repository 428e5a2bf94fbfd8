/*
 * Keeps volumes in memory and offers them through the firmware's file and block protocols. AddTo
 * creates a volume and installs both; OpenRoot hands out the first OpenFile, from which OpenChild
 * makes further ones. A handle stores a key and a position but no contents: guarded calls look the
 * entry up in the volume's m_entries, which all its handles share. Tests reach the same entries
 * directly through WriteFile and ReadFile. CloseFile and DeleteFile free the handle.
 */
#include <list>

#include "platform/text.h"
#include "platform/uefi/device_path.h"
#include "tests/host/firmware.h"
#include "tests/host/internal.h"
#include "tests/host/storage.h"

namespace host {
namespace {

constexpr uint8_t USB_CONTROLLER_DEVICE = 0x14;
constexpr uint8_t SATA_CONTROLLER_DEVICE = 0x1F;

// Makes lookups ignore ASCII case; the entry itself keeps the spelling.
std::u16string KeyOf(std::u16string path) {
    std::transform(path.begin(), path.end(), path.begin(), ToUpperAscii);
    return path;
}

// A path without a separator has the root, an empty string, as its parent, and so has the root
// itself.
std::u16string ParentOf(const std::u16string& path) {
    const size_t separator = path.rfind(u'\\');
    return separator != std::u16string::npos ? path.substr(0, separator) : u"";
}

// Nothing for a name that climbs above the root or that FAT does not allow.
std::optional<std::u16string> Resolve(std::u16string folder, std::u16string_view name) {
    if (name.find_first_of(u"/:*?\"<>|") != std::u16string_view::npos)
        return std::nullopt;
    if (name.starts_with(u'\\'))
        folder.clear();
    // From the folder EFI, the name ..\Boot\a first leads to the root, then to Boot and to Boot\a.
    // Doubled separators give empty steps, which are skipped.
    while (!name.empty()) {
        const std::u16string_view step = name.substr(0, name.find(u'\\'));
        name.remove_prefix(std::min(step.size() + 1, name.size()));
        if (step == u".." && folder.empty())
            return std::nullopt;
        if (step == u"..")
            folder = ParentOf(folder);
        else if (!step.empty() && step != u".")
            folder.append(folder.empty() ? u"" : u"\\").append(step);
    }
    return folder;
}

// Builds a record whose name follows the fixed part. In EFI_FILE_INFO the name starts at offset
// 80, so the name "a" takes 4 bytes with its terminator and Size becomes 84.
template <typename Info>
Bytes WithName(Info info, size_t nameOffset, const std::u16string& name) {
    const Bytes nameBytes = ToBytes(BytesOfElements(name + u'\0'));
    // Has to be set before the fixed part is copied into the record.
    info.Size = nameOffset + nameBytes.size();
    Bytes record = ToBytes(AsBytes(info).first(nameOffset));
    record.insert(record.end(), nameBytes.begin(), nameBytes.end());
    return record;
}

} // namespace

struct OpenFile : EFI_FILE_PROTOCOL {
    using Entry = FileSystem::Entry;

    // CloseFile and DeleteFile are not guarded: they have to free the handle even when the medium
    // or the file is gone.
    OpenFile(FileSystem& owner, std::u16string key, bool writable)
        : EFI_FILE_PROTOCOL{0x10000,
                            Guarded<&OpenFile::OpenChild>,
                            CloseFile,
                            DeleteFile,
                            Guarded<&OpenFile::ReadData>,
                            Guarded<&OpenFile::WriteData>,
                            Guarded<&OpenFile::Tell>,
                            Guarded<&OpenFile::Seek>,
                            Guarded<&OpenFile::Describe>,
                            Guarded<&OpenFile::Change>,
                            Guarded<&OpenFile::Commit>},
          volume(owner), key(std::move(key)), writable(writable) {
        ++volume.openFileCount;
    }

    // Calls a member only while the medium and the file are still there.
    template <auto Member, typename... Arguments>
    static EFI_STATUS EFIAPI Guarded(Self* self, Arguments... arguments) {
        auto& file = *static_cast<OpenFile*>(self);
        if (!file.volume.media.MediaPresent)
            return EFI_NO_MEDIA;
        // Looked up on each call, because another handle may have deleted the file.
        const auto entry = file.volume.m_entries.find(file.key);
        return entry != file.volume.m_entries.end() ? (file.*Member)(entry->second, arguments...) : EFI_DEVICE_ERROR;
    }

    static EFI_STATUS EFIAPI OpenRoot(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* protocol, Self** root) {
        FileSystem& volume = *static_cast<FileSystem::Protocol*>(protocol)->owner;
        if (!volume.media.MediaPresent)
            return EFI_NO_MEDIA;
        *root = new OpenFile(volume, u"", false);
        return EFI_SUCCESS;
    }

    static EFI_STATUS EFIAPI CloseFile(Self* self) {
        const std::unique_ptr<OpenFile> file(static_cast<OpenFile*>(self));
        --file->volume.openFileCount;
        return EFI_SUCCESS;
    }

    static EFI_STATUS EFIAPI DeleteFile(Self* self) {
        auto& file = *static_cast<OpenFile*>(self);
        // Nothing is erased without write access and a medium, but the handle is closed whatever
        // the result.
        const bool deleted =
            file.writable && file.volume.media.MediaPresent && file.volume.m_entries.erase(file.key) != 0;
        CloseFile(self);
        return deleted ? EFI_SUCCESS : EFI_WARN_DELETE_FAILURE;
    }

    EFI_STATUS OpenChild(Entry& entry, Self** opened, const char16_t* name, uint64_t mode, uint64_t attributes) {
        // Names are relative to this folder or, if the handle is a file's, to the folder that
        // holds the file.
        const std::optional path = Resolve(entry.isFolder ? entry.path : ParentOf(entry.path), name);
        const bool forWriting = (mode & EFI_FILE_MODE_WRITE) != 0;
        if (!path)
            return EFI_INVALID_PARAMETER;
        if (forWriting && volume.media.ReadOnly)
            return EFI_WRITE_PROTECTED;
        // An existing entry is opened as it is, even with the create flag. A new one needs that
        // flag and an existing parent folder.
        if (!volume.m_entries.contains(KeyOf(*path))) {
            if ((mode & EFI_FILE_MODE_CREATE) == 0 || !volume.m_entries.contains(KeyOf(ParentOf(*path))))
                return EFI_NOT_FOUND;
            volume.m_entries[KeyOf(*path)] = {*path, (attributes & EFI_FILE_DIRECTORY) != 0};
        }
        *opened = new OpenFile(volume, KeyOf(*path), forWriting);
        return EFI_SUCCESS;
    }

    static Bytes InfoOf(const Entry& entry, const std::u16string& name) {
        constexpr EFI_TIME WRITTEN{.Year = 2024, .Month = 5, .Day = 14, .Hour = 9};
        const EFI_FILE_INFO info{0,
                                 entry.contents.size(),
                                 entry.contents.size(),
                                 WRITTEN,
                                 WRITTEN,
                                 WRITTEN,
                                 entry.isFolder ? EFI_FILE_DIRECTORY : EFI_FILE_ARCHIVE};
        return WithName(info, offsetof(EFI_FILE_INFO, FileName), name);
    }

    // Without a separator rfind gives npos, and npos + 1 is 0, so the whole path is the name.
    static Bytes InfoOf(const Entry& entry) { return InfoOf(entry, entry.path.substr(entry.path.rfind(u'\\') + 1)); }

    // As on FAT, every folder but the root starts with "." and "..".
    EFI_STATUS ReadFolder(const Entry& folder, size_t* size, void* buffer) {
        std::vector<Bytes> records;
        if (!key.empty())
            records = {InfoOf(folder, u"."), InfoOf(folder, u"..")};
        for (const auto& [otherKey, entry] : volume.m_entries) {
            // The root counts as its own parent and would list itself without the first condition.
            if (!otherKey.empty() && ParentOf(otherKey) == key)
                records.push_back(InfoOf(entry));
        }
        const EFI_STATUS status = CopyOut(position < records.size() ? records[position] : Bytes(), buffer, size);
        // If the copy fails the position stays, so that the caller can try again and get the same
        // record.
        position += EFI_ERROR(status) ? 0 : 1;
        return status;
    }

    EFI_STATUS ReadData(Entry& entry, size_t* size, void* buffer) {
        if (entry.isFolder)
            return ReadFolder(entry, size, buffer);
        // Reading exactly at the end is allowed and gives 0 bytes.
        if (position > entry.contents.size())
            return EFI_DEVICE_ERROR;
        ++volume.readCount;
        *size = CopyBytes({static_cast<uint8_t*>(buffer), *size}, ByteSpan(entry.contents).subspan(position));
        position += *size;
        return EFI_SUCCESS;
    }

    EFI_STATUS Resize(Entry& entry, size_t size) {
        if (entry.isFolder || !writable)
            return EFI_ACCESS_DENIED;
        // The file's old size is taken out before the new one is added: with 90 of 100 bytes used,
        // growing a file from 30 to 50 would make 110 and is refused. Shrinking is never refused
        // for lack of room.
        if (size > entry.contents.size() && volume.UsedBytes() - entry.contents.size() + size > volume.capacity)
            return EFI_VOLUME_FULL;
        entry.contents.resize(size);
        return EFI_SUCCESS;
    }

    EFI_STATUS WriteData(Entry& entry, size_t* size, const void* buffer) {
        // Never shortens the file: 4 bytes written at 8 into a 10-byte file make it 12 long, at 2
        // they leave it at 10. If Resize refuses, nothing is written and the position stays.
        const EFI_STATUS status = Resize(entry, std::max<size_t>(entry.contents.size(), position + *size));
        *size = EFI_ERROR(status) ? 0
                                  : CopyBytes(MutableByteSpan(entry.contents).subspan(position),
                                              {static_cast<const uint8_t*>(buffer), *size});
        position += *size;
        return status;
    }

    EFI_STATUS Tell(Entry&, uint64_t* result) {
        *result = position;
        return EFI_SUCCESS;
    }

    EFI_STATUS Seek(Entry& entry, uint64_t target) {
        // The target may lie beyond the end: a read there fails, while a write extends the file.
        position = target == EFI_FILE_POSITION_END ? entry.contents.size() : target;
        return EFI_SUCCESS;
    }

    EFI_STATUS Describe(Entry& entry, const EFI_GUID* type, size_t* size, void* buffer) {
        if (*type == EFI_FILE_INFO::GUID)
            return CopyOut(InfoOf(entry), buffer, size);
        if (*type != EFI_FILE_SYSTEM_INFO::GUID)
            return EFI_UNSUPPORTED;
        // WriteFile ignores the capacity, so more than that may be in use; min keeps the
        // subtraction from wrapping.
        const size_t free = volume.capacity - std::min(volume.capacity, volume.UsedBytes());
        const EFI_FILE_SYSTEM_INFO info{0, volume.media.ReadOnly, volume.capacity, free, volume.media.BlockSize};
        return CopyOut(WithName(info, offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel), volume.label), buffer, size);
    }

    // Only a file's size can be changed.
    EFI_STATUS Change(Entry& entry, const EFI_GUID* type, size_t, const void* buffer) {
        return *type == EFI_FILE_INFO::GUID ? Resize(entry, static_cast<const EFI_FILE_INFO*>(buffer)->FileSize)
                                            : EFI_UNSUPPORTED;
    }

    // Writes change the entry at once, which leaves nothing to flush.
    EFI_STATUS Commit(Entry&) { return writable ? EFI_SUCCESS : EFI_ACCESS_DENIED; }

    FileSystem& volume;
    std::u16string key;
    bool writable;
    // A byte offset in a file, but the number of the next record in a folder.
    uint64_t position = 0;
};

namespace {

EFI_STATUS EFIAPI ReadZeroBlocks(EFI_BLOCK_IO_PROTOCOL* self, uint32_t, EFI_LBA, size_t size, void* buffer) {
    std::memset(buffer, 0, size);
    return self->Media->MediaPresent ? EFI_SUCCESS : EFI_NO_MEDIA;
}

} // namespace

FileSystem& FileSystem::AddTo(EFI_HANDLE device) {
    // A list that lasts as long as the program: installed protocols and open handles point into
    // it, so its elements must not move.
    static std::list<FileSystem> fileSystems;
    FileSystem& volume = fileSystems.emplace_back();
    volume.m_handle = device;
    volume.m_protocol = {{.OpenVolume = OpenFile::OpenRoot}, &volume};
    volume.m_blockIo = {.Media = &volume.media, .ReadBlocks = ReadZeroBlocks};
    InstallProtocol(&volume.m_handle, &volume.m_blockIo);
    InstallProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(&volume.m_handle, &volume.m_protocol);
    return volume;
}

FileSystem& FileSystem::AddUsbStick(uint8_t port) {
    USB_DEVICE_PATH node;
    node.ParentPortNumber = port;
    node.InterfaceNumber = 0;
    FileSystem& volume = AddTo(AddPciDevice(USB_CONTROLLER_DEVICE, 0, {AsBytes(node)}));
    volume.media.RemovableMedia = true;
    volume.media.LogicalPartition = false;
    return volume;
}

FileSystem& FileSystem::AddSataDisk(uint16_t port) {
    SATA_DEVICE_PATH node;
    node.HBAPortNumber = port;
    node.PortMultiplierPortNumber = UINT16_MAX;
    node.Lun = 0;
    FileSystem& volume = AddTo(AddPciDevice(SATA_CONTROLLER_DEVICE, 2, {AsBytes(node)}));
    volume.label = u"DISK";
    volume.media.LogicalPartition = false;
    return volume;
}

// Stores the file whatever the capacity, write protection or medium say, and replaces one of the
// same name.
void FileSystem::WriteFile(const std::string& path, const Bytes& contents) {
    const std::u16string resolved = Resolve(u"", ToUtf16(path)).value();
    m_entries[KeyOf(resolved)] = {resolved, false, contents};
    // Adds the folders above as well: EFI\Boot\a.efi gives EFI\Boot and EFI.
    for (std::u16string folder = ParentOf(resolved); !folder.empty(); folder = ParentOf(folder))
        m_entries[KeyOf(folder)] = {folder, true};
}

std::optional<Bytes> FileSystem::ReadFile(const std::string& path) const {
    const auto entry = m_entries.find(KeyOf(Resolve(u"", ToUtf16(path)).value()));
    // A folder gives empty contents, a missing path gives nothing.
    return entry != m_entries.end() ? std::optional(entry->second.contents) : std::nullopt;
}

std::vector<std::string> FileSystem::FilePaths() const {
    std::vector<std::string> paths;
    for (const auto& [key, entry] : m_entries) {
        if (!entry.isFolder)
            paths.push_back(ToUtf8(entry.path));
    }
    return paths;
}

void FileSystem::Remove() {
    // Handles may still be open; from here on their guarded calls return EFI_NO_MEDIA.
    media.MediaPresent = false;
    UninstallProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(m_handle, &m_protocol);
    UninstallProtocol(m_handle, &m_blockIo);
}

size_t FileSystem::UsedBytes() const {
    size_t used = 0;
    for (const auto& [key, entry] : m_entries)
        used += entry.contents.size();
    return used;
}

} // namespace host
