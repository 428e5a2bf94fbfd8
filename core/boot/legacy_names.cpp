#include "core/boot/legacy_names.h"

#include "core/boot/device_names.h"
#include "core/strings/hii_strings.h"
#include "platform/device_paths.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/uefi/storage.h"
#include "resources/strings/post.h"

namespace {

constexpr std::pair<uint16_t, EFI_STRING_ID> TYPE_NAMES[] = {
    {BBS_FLOPPY, STRING_BBS_FLOPPY}, {BBS_HARD_DISK, STRING_BBS_HARD_DISK},      {BBS_CDROM, STRING_BBS_CDROM},
    {BBS_USB, STRING_BBS_USB},       {BBS_EMBEDDED_NETWORK, STRING_BBS_NETWORK}, {BBS_BEV, STRING_BBS_BEV},
};

PoolString TypeName(uint16_t deviceType) {
    for (const auto& [type, id] : TYPE_NAMES) {
        if (type == deviceType) {
            return GetEngineString(id);
        }
    }
    return nullptr;
}

// The text lies in the first megabyte, where the option ROM or the legacy BIOS put it.
bool ReadDescription(const BBS_TABLE& device, std::span<char16_t> name) {
    const uint64_t address = (uint64_t{device.DescriptionSegment} << 4) + device.DescriptionOffset;
    for (size_t i = 0; address != 0 && i + 1 < name.size(); ++i) {
        name[i] = MmioRead8(address + i);
        if (name[i] == 0) {
            break;
        }
    }
    return address != 0;
}

// A drive that only an option ROM serves is known by its controller and its INT 13h number.
const EFI_DEVICE_PATH_PROTOCOL* FindDrivePath(const BBS_TABLE& device) {
    const EFI_DEVICE_PATH_PROTOCOL* own = DevicePathFromHandle(device.DeviceHandle);
    if (own != nullptr || device.DeviceType == BBS_CDROM) {
        return own;
    }
    for (const EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
        const EFI_DEVICE_PATH_PROTOCOL* path = DevicePathFromHandle(handle);
        const auto* drive = FindDevicePathNode<LEGACY_DRIVE_DEVICE_PATH>(path);
        if (drive != nullptr && drive->Bus == device.Bus && drive->Device == device.Device &&
            drive->Function == device.Function && drive->DriveNumber == device.AssignedDriveNumber) {
            return path;
        }
    }
    return nullptr;
}

} // namespace

LEGACY_DEVICE_ENTRY DescribeLegacyDevice(uint16_t bbsIndex, const BbsInfo& bbs) {
    LEGACY_DEVICE_ENTRY entry{bbsIndex, {}};
    const BBS_TABLE device = bbs.Entry(bbsIndex) != nullptr ? *bbs.Entry(bbsIndex) : BBS_TABLE{};
    if (!ReadDescription(device, entry.name)) {
        const PoolString place = DeviceNameFromPath(device.DeviceHandle, bbsIndex, bbs.channels);
        const PoolString type = TypeName(device.DeviceType);
        const PoolString unknown = GetEngineString(STRING_BBS_UNKNOWN);
        Format(entry.name, u"%s %s", place ? place : unknown, type ? type : unknown);
    }
    if (const PoolString size = GetDriveSizeSuffix(FindDrivePath(device))) {
        const LEGACY_DEVICE_ENTRY plain = entry;
        Format(std::span(entry.name, LEGACY_DEVICE_NAME_LENGTH), u"%s %s ", WithoutTrailingBlanks(plain.name), size);
    }
    return entry;
}
