// Brings "LegacyDevOrder" in line with the boot options at the start of POST.

#include "core/boot/boot_orders.h"
#include "core/boot/legacy_groups.h"
#include "core/boot/legacy_names.h"
#include "core/boot/legacy_order.h"
#include "platform/device_paths.h"
#include "platform/variables.h"

namespace {

// Given to a group of the old order once an option has it.
constexpr uint32_t GROUP_TAKEN = 0xFF;
constexpr uint16_t FIRST_DISABLED_ENTRY = 0xFF00;

bool StartsWithPath(ByteSpan bytes, const EFI_DEVICE_PATH_PROTOCOL* path) {
    const ByteSpan wanted = DevicePathBytes(path);
    return bytes.size() >= wanted.size() && std::equal(wanted.begin(), wanted.end(), bytes.begin());
}

// An option may name one device in a second path behind its BBS path; without one it takes any group of its type.
bool IsLegacyOptionDeviceMatch(const BOOT_OPTION_ENTRY& option, const LegacyGroup& group, const BBS_TABLE* device) {
    const ByteSpan secondPath = ByteSpan(option.filePathList).subspan(DevicePathSize(option.DevicePath()));
    const EFI_DEVICE_PATH_PROTOCOL* path = device != nullptr ? DevicePathFromHandle(device->DeviceHandle) : nullptr;
    return secondPath.empty() || path == nullptr || StartsWithPath(secondPath, path) ||
           path->Type == group.DeviceType() || path->Type == option.BbsDeviceType();
}

// A device that cannot be told from others counts as listed, and so stays disabled.
bool IsDeviceInDisabledList(const BBS_TABLE* device) {
    const EFI_DEVICE_PATH_PROTOCOL* path = device != nullptr ? DevicePathFromHandle(device->DeviceHandle) : nullptr;
    PoolBytes list;
    if (path == nullptr || ReadVariable(u"DisabledDevs", BOOT_MANAGER_VARIABLE_GUID, list) == EFI_OUT_OF_RESOURCES) {
        return true;
    }
    for (ByteSpan rest = list; IsValidDevicePath(rest);) {
        if (StartsWithPath(rest, path)) {
            return true;
        }
        rest = rest.subspan(DevicePathSize(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(rest.data())));
    }
    return false;
}

// Table indexes change with the hardware, so an entry stays disabled only while its device is the one that was.
void ReviewDisabledDevices(LegacyGroup group, const BbsInfo& bbs) {
    for (size_t position = 0; position < group.DeviceCount(); ++position) {
        const uint16_t entry = group.Device(position);
        if (entry >= FIRST_DISABLED_ENTRY &&
            (group.DeviceType() == BBS_EMBEDDED_NETWORK || !IsDeviceInDisabledList(bbs.Entry(BbsIndexOf(entry))))) {
            group.SetDevice(position, BbsIndexOf(entry));
        }
    }
}

void MoveEnabledDevicesFirst(LegacyGroup group) {
    size_t next = 0;
    for (size_t position = 0; position < group.DeviceCount(); ++position) {
        const uint16_t entry = group.Device(position);
        if (entry < FIRST_DISABLED_ENTRY) {
            group.SetDevice(position, group.Device(next));
            group.SetDevice(next++, entry);
        }
    }
}

// Moves a group of the old order to the end of the new one and gives the option its devices.
bool AdoptGroup(BOOT_OPTION_ENTRY& option, LegacyGroup oldGroup, PoolBytes& newOrder, const BbsInfo& bbs) {
    option.groupOffset = newOrder.size();
    if (!newOrder.AppendAll(oldGroup.Bytes()) || !option.legacyDevices.Resize(oldGroup.DeviceCount())) {
        return false;
    }
    oldGroup.SetDeviceType(GROUP_TAKEN);

    const LegacyGroup group = *LegacyGroup::At(newOrder, option.groupOffset);
    ReviewDisabledDevices(group, bbs);
    MoveEnabledDevicesFirst(group);
    for (size_t position = 0; position < group.DeviceCount(); ++position) {
        option.legacyDevices[position] = DescribeLegacyDevice(BbsIndexOf(group.Device(position)), bbs);
    }
    return true;
}

// Counts the groups that found an option. EFI_VOLUME_CORRUPTED, with nothing written, for a malformed order.
EFI_STATUS RewriteOrders(const BbsInfo& bbs, uint16_t& groupCount) {
    PoolBytes oldOrder;
    uint32_t attributes = 0;
    ReadVariable(LEGACY_DEV_ORDER_NAME, LEGACY_DEV_ORDER_GUID, oldOrder, &attributes);
    PoolArray<uint16_t> bootOrder = ReadStoredOrder(OptionKind::Boot);
    if (oldOrder.empty() || bootOrder.empty()) {
        return EFI_SUCCESS;
    }

    PoolBytes newOrder;
    size_t kept = 0;
    for (const uint16_t number : bootOrder) {
        BOOT_OPTION_ENTRY* option = FindBootOption(number);
        if (option != nullptr && option->IsLegacy()) {
            const auto found = FindLegacyGroup(oldOrder, option->BbsDeviceType(), [&](const LegacyGroup& group) {
                return IsLegacyOptionDeviceMatch(*option, group, bbs.Entry(BbsIndexOf(group.Device(0))));
            });
            if (found.malformed) {
                return EFI_VOLUME_CORRUPTED;
            }
            if (!found.group) {
                continue;
            }
            if (!AdoptGroup(*option, *found.group, newOrder, bbs)) {
                return EFI_OUT_OF_RESOURCES;
            }
            ++groupCount;
        }
        if (option != nullptr) {
            bootOrder[kept++] = number;
        }
    }
    bootOrder.Truncate(kept);
    WriteVariable(LEGACY_DEV_ORDER_NAME, LEGACY_DEV_ORDER_GUID, attributes, newOrder);
    WriteStoredOrder(OptionKind::Boot, bootOrder);
    return EFI_SUCCESS;
}

} // namespace

EFI_STATUS BuildLegacyDeviceLists() {
    BbsInfo bbs;
    EFI_STATUS status = ReadBbsInfo(bbs);
    if (EFI_ERROR(status)) {
        return status;
    }
    uint16_t groupCount = 0;
    status = RewriteOrders(bbs, groupCount);
    if (EFI_ERROR(status)) {
        // The groups taken so far point into an order that was never stored.
        for (BOOT_OPTION_ENTRY& option : gBootOptions) {
            option.groupOffset = 0;
            option.legacyDevices.Reset();
        }
        return status == EFI_VOLUME_CORRUPTED ? EFI_SUCCESS : status;
    }
    WriteVariable(u"LegacyDev", LEGACY_DEV_ORDER_GUID, VARIABLE_VOLATILE_BOOT, AsBytes(groupCount));
    return WriteVariable(u"LegacyGroup", LEGACY_DEV_ORDER_GUID, VARIABLE_VOLATILE_BOOT, AsBytes(uint16_t{0}));
}
