#include "core/security/drive_list.h"

#include <algorithm>

#include "core/strings/hii_strings.h"
#include "platform/device_paths.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/storage.h"
#include "resources/strings/post.h"

DRIVE_SECURITY_ENTRY* gSecurityDriveList = nullptr;
uint16_t gSecurityDriveCount = 0;

namespace {

constexpr size_t DISPLAY_NAME_LENGTH = 29;

PoolArray<DRIVE_SECURITY_ENTRY> gEntries;
PoolArray<EFI_HANDLE> gEnumeratedHandles;

// Once one drive has told its channel, the drives that cannot are named after it too.
std::optional<uint32_t> gLastChannel;

// 0 when a language does not take the string.
EFI_STRING_ID AddStringToPackageLanguages(EFI_HII_HANDLE packageList, const char16_t* text) {
    const PoolArray<char> languages = ReadPackageLanguages(packageList);
    EFI_STRING_ID id = 0;
    for (std::string_view rest = BoundedText(languages); !rest.empty();) {
        LanguageCode code{};
        CopyText(code, TakeListItem(rest, ';'));
        if (EFI_ERROR(id == 0 ? gHiiString->NewString(gHiiString, packageList, &id, code.data(), nullptr, text, nullptr)
                              : gHiiString->SetString(gHiiString, packageList, id, code.data(), text, nullptr))) {
            return 0;
        }
    }
    return id;
}

EFI_STRING_ID AddEngineString(const char16_t* text) {
    const EFI_STRING_ID id = AddStringToPackageLanguages(gEngineHiiHandle, text);
    return id != 0 ? id : NewHiiStringAllLanguages(gEngineHiiHandle, text);
}

PoolString ReadDriveModel(const HDD_SECURITY_PROTOCOL& security) {
    return DuplicateText(WithoutTrailingBlanks(BoundedText(security.Model)));
}

bool ReadChannel(EFI_HANDLE handle) {
    auto* diskInfo = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
    uint32_t channel = 0;
    uint32_t device = 0;
    if (diskInfo != nullptr && !EFI_ERROR(diskInfo->WhichIde(diskInfo, &channel, &device))) {
        gLastChannel = channel;
    }
    return diskInfo != nullptr;
}

void NameDrive(DRIVE_SECURITY_ENTRY& drive, size_t number) {
    const PoolString model = ReadDriveModel(*drive.Security);
    if (!model) {
        return;
    }
    char16_t name[DISPLAY_NAME_LENGTH + 1];
    if (drive.Security->Mode == HDD_SECURITY_MODE_MODEL) {
        Format(name, u"%s", model);
    } else if (gLastChannel) {
        Format(name, u"P%d:%s", *gLastChannel, model);
    } else {
        Format(name, u"%s%d:%s", GetEngineString(STRING_DRIVE_NAME_PREFIX), number, model);
    }
    drive.ModelId = AddEngineString(model.get());
    drive.DisplayNameId = AddEngineString(name);
}

bool ReadNewDrive(EFI_HANDLE handle, size_t number, DRIVE_SECURITY_ENTRY& drive) {
    auto* security = HandleProtocol<HDD_SECURITY_PROTOCOL>(handle);
    if (security == nullptr) {
        return false;
    }
    security->DriveCount = &gSecurityDriveCount;
    security->DriveList = &gSecurityDriveList;
    if (FindDevicePathNode<PCI_DEVICE_PATH>(DevicePathFromHandle(handle)) == nullptr ||
        (security->Mode == HDD_SECURITY_MODE_CHANNEL && !ReadChannel(handle))) {
        return false;
    }
    const std::optional<uint16_t> status = ReadSecurityStatus(*security);
    if (!status) {
        return false;
    }
    drive = {.Security = security,
             .Strings = gEngineHiiHandle,
             .Locked = (*status & HDD_SECURITY_LOCKED) != 0,
             .Handle = handle};
    NameDrive(drive, number);
    return true;
}

// The firmware may give the handle of a drive that has gone to the next one.
bool CopyKnownDrive(EFI_HANDLE handle, DRIVE_SECURITY_ENTRY& drive) {
    for (const DRIVE_SECURITY_ENTRY& known : gEntries) {
        if (known.Handle == handle && known.Security == HandleProtocol<HDD_SECURITY_PROTOCOL>(handle)) {
            drive = known;
            return true;
        }
    }
    return false;
}

void ReplaceEntries(PoolArray<DRIVE_SECURITY_ENTRY> entries) {
    WipeMemory(gEntries.data(), BytesOfElements(gEntries).size());
    gEntries = std::move(entries);
    if (gEntries.empty()) {
        gEntries.Reset();
    }
    gSecurityDriveList = gEntries.data();
    gSecurityDriveCount = static_cast<uint16_t>(gEntries.size());
}

} // namespace

uint16_t EnumerateSecurityDrives() {
    PoolArray<EFI_HANDLE> handles = LocateHandles<HDD_SECURITY_PROTOCOL>();
    const bool unchanged =
        std::is_permutation(handles.begin(), handles.end(), gEnumeratedHandles.begin(), gEnumeratedHandles.end());
    PoolArray<DRIVE_SECURITY_ENTRY> entries;
    if ((unchanged && !gEntries.empty()) || !entries.Resize(handles.size())) {
        return gSecurityDriveCount;
    }
    size_t count = 0;
    for (const EFI_HANDLE handle : handles) {
        if (CopyKnownDrive(handle, entries[count]) || ReadNewDrive(handle, count, entries[count])) {
            ++count;
        }
    }
    entries.Truncate(count);
    ReplaceEntries(std::move(entries));
    gEnumeratedHandles = std::move(handles);
    return gSecurityDriveCount;
}

DRIVE_SECURITY_ENTRY* GetSecurityDriveEntry(uint16_t index) {
    if (gSecurityDriveCount == 0) {
        EnumerateSecurityDrives();
    }
    return index < gSecurityDriveCount ? &gSecurityDriveList[index] : nullptr;
}

std::optional<uint16_t> ReadSecurityStatus(HDD_SECURITY_PROTOCOL& security) {
    uint16_t status = 0;
    return EFI_ERROR(security.GetSecurityStatus(&security, &status)) ? std::nullopt : std::optional(status);
}
