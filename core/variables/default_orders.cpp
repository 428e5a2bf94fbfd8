#include "core/variables/default_orders.h"

#include "core/boot/legacy_groups.h"
#include "core/variables/default_caches.h"
#include "platform/device_paths.h"
#include "platform/variables.h"

namespace {

PoolBytes ReadOrder(const char16_t* name, const EFI_GUID& guid) {
    PoolBytes order;
    ReadVariable(name, guid, order);
    return order;
}

void SetDefaultOrder(uint32_t variableIndex, PoolBytes order) {
    SetDefaultsOfVariable(variableIndex, {});
    if (variableIndex < gStdDefaultsCache.size())
        gStdDefaultsCache[variableIndex] = std::move(order);
}

bool StartsWithUsbDevice(const LegacyGroup& group, const BbsInfo& bbs) {
    const BBS_TABLE* entry = group.DeviceCount() != 0 ? bbs.Entry(BbsIndexOf(group.Device(0))) : nullptr;
    return entry != nullptr && IsUsbDeviceHandle(entry->DeviceHandle);
}

// USB drives are hard disks to the legacy BIOS, but form a group of their own.
bool IsSameKindOfGroup(const LegacyGroup& first, const LegacyGroup& second, const BbsInfo& bbs) {
    if (first.DeviceType() != second.DeviceType())
        return false;
    return first.DeviceType() != BBS_HARD_DISK || StartsWithUsbDevice(first, bbs) == StartsWithUsbDevice(second, bbs);
}

// The bytes of the first group of that kind, empty when there is none. Nothing when the search meets a damaged group.
std::optional<ByteSpan> FindGroupLike(const LegacyGroup& wanted, MutableByteSpan order, const BbsInfo& bbs) {
    for (size_t offset = 0; offset < order.size();) {
        const auto group = LegacyGroup::At(order, offset);
        if (!group)
            return std::nullopt;
        if (IsSameKindOfGroup(*group, wanted, bbs))
            return group->Bytes();
        offset += group->Bytes().size();
    }
    return ByteSpan();
}

} // namespace

void LoadDefaultOrders() {
    SetDefaultOrder(VARIABLE_BOOT_ORDER, ReadOrder(DEFAULT_BOOT_ORDER_NAME, DEFAULT_BOOT_ORDER_GUID));
    SetDefaultOrder(VARIABLE_DRIVER_ORDER, ReadOrder(DEFAULT_DRIVER_ORDER_NAME, DEFAULT_DRIVER_ORDER_GUID));
    PoolBytes legacyOrder = ReadOrder(DEFAULT_LEGACY_DEV_ORDER_NAME, DEFAULT_LEGACY_DEV_ORDER_GUID);
    SetDefaultOrder(VARIABLE_LEGACY_DEV_ORDER, RearrangeDefaultLegacyDevOrder(legacyOrder));
}

PoolBytes RearrangeDefaultLegacyDevOrder(std::span<uint8_t> defaultOrder) {
    BbsInfo bbs;
    if (defaultOrder.empty() || EFI_ERROR(ReadBbsInfo(bbs)))
        return {};
    PoolBytes stored = ReadOrder(LEGACY_DEV_ORDER_NAME, LEGACY_DEV_ORDER_GUID);
    if (stored.size() != defaultOrder.size())
        return {};

    PoolBytes result;
    for (size_t offset = 0; auto group = LegacyGroup::At(stored, offset); offset += group->Bytes().size()) {
        const auto match = FindGroupLike(*group, defaultOrder, bbs);
        if (!match || !result.AppendAll(*match))
            return {};
    }
    return result.size() == stored.size() ? std::move(result) : std::move(stored);
}

bool IsUsbDeviceHandle(EFI_HANDLE handle) {
    const EFI_DEVICE_PATH_PROTOCOL* path = DevicePathFromHandle(handle);
    return FindDevicePathNode<USB_DEVICE_PATH>(path) != nullptr ||
           FindDevicePathNode<USB_CLASS_DEVICE_PATH>(path) != nullptr ||
           FindDevicePathNode<USB_WWID_DEVICE_PATH>(path) != nullptr;
}
