// File systems and firmware volumes in memory. They stay for the rest of the test.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/uefi/firmware_volume.h"
#include "platform/uefi/storage.h"
#include "tests/host/paths.h"

namespace host {

// Paths are like "EFI\\BOOT\\BOOTX64.EFI", in any case. Folders on the way come into being by themselves.
class FileSystem {
public:
    // Installs Simple File System and Block I/O on `device`.
    static FileSystem& AddTo(EFI_HANDLE device);
    // A removable one on a port of a USB controller.
    static FileSystem& AddUsbStick(uint8_t port = 0);
    // A fixed one on a port of a SATA controller.
    static FileSystem& AddSataDisk(uint16_t port = 0);

    EFI_HANDLE Handle() const { return m_handle; }
    void WriteFile(const std::string& path, const Bytes& contents);
    std::optional<Bytes> ReadFile(const std::string& path) const;
    std::vector<std::string> FilePaths() const;

    // Pulls the medium: the protocols go, and files that are still open answer EFI_NO_MEDIA.
    void Remove();

    std::u16string label = u"STICK";
    // Writes beyond this many bytes in all answer EFI_VOLUME_FULL.
    size_t capacity = size_t{64} << 20;
    // Its `ReadOnly` is obeyed.
    EFI_BLOCK_IO_MEDIA media{.MediaPresent = true, .LogicalPartition = true, .BlockSize = 512, .LastBlock = 131071};
    size_t openFileCount = 0;
    size_t readCount = 0;

private:
    friend struct OpenFile;

    struct Entry {
        std::u16string path;
        bool isFolder;
        Bytes contents;
    };

    struct Protocol : EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
        FileSystem* owner;
    };

    size_t UsedBytes() const;

    EFI_HANDLE m_handle = nullptr;
    Protocol m_protocol{};
    EFI_BLOCK_IO_PROTOCOL m_blockIo{};
    // By the path in upper case; the root's is empty.
    std::map<std::u16string, Entry> m_entries{{u"", {u"", true}}};
};

class FirmwareVolume {
public:
    static FirmwareVolume& Add();

    EFI_HANDLE Handle() const { return m_handle; }
    void AddSection(const EFI_GUID& file, uint8_t sectionType, const Bytes& contents);
    void RemoveFile(const EFI_GUID& file);
    // Adds a raw section for every file in `folder` that is named by a GUID. Each is read when first asked for.
    void AddFolder(const std::filesystem::path& folder);

private:
    friend struct VolumeAccess;

    struct Section {
        EFI_GUID file;
        uint8_t type;
        Bytes contents;
        std::filesystem::path unreadSource;
    };

    struct Protocol : EFI_FIRMWARE_VOLUME2_PROTOCOL {
        FirmwareVolume* owner;
    };

    EFI_HANDLE m_handle = nullptr;
    Protocol m_protocol{};
    std::vector<Section> m_sections;
};

// The volume that is there from the start, with the reference board's fonts, pictures and logos.
FirmwareVolume& BoardVolume();

} // namespace host
