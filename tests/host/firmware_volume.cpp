/*
 * Serves firmware volumes from lists of sections held in memory. FirmwareVolume::Add publishes a
 * volume as a protocol on a new handle; the protocol's functions get from the interface pointer
 * back to the owning volume and search its sections. A file exists only as the sections that carry
 * its GUID, so the order in which they were added decides instance numbers and the file's type.
 * Files taken from a folder are read from disk when a lookup first reaches them.
 */
#include <list>

#include "platform/uefi/device_path.h"
#include "tests/host/firmware.h"
#include "tests/host/internal.h"
#include "tests/host/storage.h"

namespace host {

struct VolumeAccess {
    using Self = EFI_FIRMWARE_VOLUME2_PROTOCOL;
    using Section = FirmwareVolume::Section;

    // The cast holds because the interface that Add installs is the base part of a
    // FirmwareVolume::Protocol, whose `owner` is set there.
    static std::vector<Section>& SectionsOf(Self* self) {
        return static_cast<FirmwareVolume::Protocol*>(self)->owner->m_sections;
    }

    static const Section* Find(Self* self, const EFI_GUID& file, uint8_t type, size_t instance) {
        for (Section& section : SectionsOf(self)) {
            // The `||` chain reaches `instance--` only for a section that matches, so just those
            // are counted. With instance 1, the first match lowers it to 0 and is passed over, and
            // the second is returned.
            if (section.file != file || (type != EFI_SECTION_ALL && section.type != type) || instance-- != 0)
                continue;
            // The exchange empties the path, so the file is read once and later lookups use the
            // stored contents.
            if (!section.unreadSource.empty())
                section.contents = ReadHostFile(std::exchange(section.unreadSource, {}));
            return &section;
        }
        return nullptr;
    }

    // No type is stored per file. The first section decides: a file that starts with a PE32
    // section counts as an application.
    static uint8_t FileType(const Section& first) {
        return first.type == EFI_SECTION_PE32 ? EFI_FV_FILETYPE_APPLICATION : EFI_FV_FILETYPE_FREEFORM;
    }

    static EFI_STATUS EFIAPI ReadSection(Self* self, const EFI_GUID* file, uint8_t type, size_t instance, void** buffer,
                                         size_t* size, uint32_t* authentication) {
        const Section* section = Find(self, *file, type, instance);
        if (section == nullptr)
            return EFI_NOT_FOUND;
        *authentication = 0;
        // A caller's own buffer is filled within `*size`; a null one asks for a pool allocation,
        // which the caller then owns.
        if (*buffer != nullptr)
            return CopyOut(section->contents, *buffer, size);
        *size = section->contents.size();
        *buffer = CopyToPool(section->contents);
        return *buffer != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
    }

    // Answers only whether the file is there; the driver reads contents by section.
    static EFI_STATUS EFIAPI ReadFile(Self* self, const EFI_GUID* file, void** buffer, size_t* size, uint8_t* type,
                                      uint32_t*, uint32_t*) {
        const Section* section = Find(self, *file, EFI_SECTION_ALL, 0);
        if (section == nullptr)
            return EFI_NOT_FOUND;
        *size = section->contents.size();
        *type = FileType(*section);
        return buffer == nullptr ? EFI_SUCCESS : EFI_UNSUPPORTED;
    }

    // The key is the caller's size_t, zero at the start, and holds the index of the next section
    // to look at. `*type` is the filter on the way in and the found file's type on the way out, so
    // a caller that filters sets it again before each call.
    static EFI_STATUS EFIAPI GetNextFile(Self* self, void* key, uint8_t* type, EFI_GUID* file, uint32_t*,
                                         size_t* size) {
        const std::vector<Section>& sections = SectionsOf(self);
        for (size_t& next = *static_cast<size_t*>(key); next < sections.size();) {
            const Section& section = sections[next++];
            // A file is reported at its first section only. With sections A, A, B the first call
            // returns A, the second skips index 1 and returns B, and the third finds nothing.
            if (Find(self, section.file, EFI_SECTION_ALL, 0) != &section ||
                (*type != EFI_FV_FILETYPE_ALL && *type != FileType(section)))
                continue;
            *file = section.file;
            return ReadFile(self, file, nullptr, size, type, nullptr, nullptr);
        }
        return EFI_NOT_FOUND;
    }
};

FirmwareVolume& FirmwareVolume::Add() {
    // A list, because the address of each volume and of its protocol is handed out and must not
    // change when more are added.
    static std::list<FirmwareVolume> volumes;
    FirmwareVolume& volume = volumes.emplace_back();
    volume.m_protocol = {{.ReadFile = VolumeAccess::ReadFile,
                          .ReadSection = VolumeAccess::ReadSection,
                          .GetNextFile = VolumeAccess::GetNextFile,
                          .KeySize = sizeof(size_t)},
                         &volume};
    MEDIA_FW_VOL_FILEPATH_DEVICE_PATH node;
    node.SubType = MEDIA_PIWG_FW_VOL_DP;
    // The count already includes this volume, so the names run 1, 2, 3 and no two volumes share a
    // device path.
    node.FvFileName = {static_cast<uint32_t>(volumes.size())};
    volume.m_handle = AddDevice({AsBytes(node)});
    InstallProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(&volume.m_handle, &volume.m_protocol);
    return volume;
}

void FirmwareVolume::AddSection(const EFI_GUID& file, uint8_t sectionType, const Bytes& contents) {
    m_sections.push_back({file, sectionType, contents});
}

void FirmwareVolume::RemoveFile(const EFI_GUID& file) {
    std::erase_if(m_sections, [&](const Section& section) { return section.file == file; });
}

void FirmwareVolume::AddFolder(const std::filesystem::path& folder) {
    // 32 hexadecimal digits and 4 hyphens. Files whose name without extension has another length
    // are skipped.
    constexpr size_t GUID_TEXT_LENGTH = 36;
    for (const std::filesystem::path& path : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = path.stem();
        if (name.size() == GUID_TEXT_LENGTH)
            m_sections.push_back({operator""_guid(name.data(), name.size()), EFI_SECTION_RAW, {}, path});
    }
}

// The volume is made on first use, which needs the handle services. The pointer stays good because
// volumes are never removed.
FirmwareVolume& BoardVolume() {
    static FirmwareVolume* volume = nullptr;
    if (volume == nullptr) {
        volume = &FirmwareVolume::Add();
        volume->AddFolder(BuildPath("generated/firmware_files"));
    }
    return *volume;
}

} // namespace host
