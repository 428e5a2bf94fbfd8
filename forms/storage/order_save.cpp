#include "forms/storage/order_save.h"

#include "core/boot/legacy_groups.h"
#include "core/util/events.h"
#include "forms/controls/load_option_edits.h"
#include "forms/storage/first_failure.h"
#include "forms/storage/save.h"
#include "platform/device_paths.h"
#include "platform/variables.h"

namespace {

constexpr uint16_t LEGACY_ENTRY_DISABLED = 0xFF00;

// Writing nothing deletes a variable, which need not have existed.
EFI_STATUS WriteOrDelete(const char16_t* name, const EFI_GUID& guid, uint32_t attributes, ByteSpan value) {
    const EFI_STATUS status = WriteVariable(name, guid, attributes, value);
    return value.empty() && status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}

// An option whose variable has vanished is left to the next start's enumeration.
EFI_STATUS WriteOptionAttributes(const LOAD_OPTION_SET& set, const BOOT_OPTION_ENTRY& option) {
    const auto name = set.VariableName(option.number);
    PoolBytes value;
    const EFI_STATUS status = ReadVariable(name.data(), EFI_GLOBAL_VARIABLE_GUID, value);
    if (EFI_ERROR(status)) {
        return status == EFI_OUT_OF_RESOURCES ? status : EFI_SUCCESS;
    }
    CopyBytes(value, AsBytes(option.attributes));
    return WriteVariable(name.data(), EFI_GLOBAL_VARIABLE_GUID, VARIABLE_STORED_RUNTIME, value);
}

void ReplaceMarkersByInactiveOptions(const LOAD_OPTION_SET& set, std::span<uint16_t> order) {
    auto slot = order.begin();
    for (const BOOT_OPTION_ENTRY& option : set.Options) {
        slot = std::find(slot, order.end(), set.DisabledMarker);
        if (slot != order.end() && !option.IsActive() && !option.IsHidden()) {
            *slot = option.number;
        }
    }
}

struct LegacyOrder {
    struct Placement {
        BOOT_OPTION_ENTRY* option;
        size_t offset;
    };
    PoolArray<Placement> placements;
    PoolBytes cached;
    PoolBytes stored;
    PoolBytes disabledPaths;
};

// Each device that the user took out of the group replaces one of the group's markers.
bool FlagDisabledDevices(const BOOT_OPTION_ENTRY& option, LegacyGroup group, const BbsInfo& bbs, PoolBytes& paths) {
    for (const LEGACY_DEVICE_ENTRY& device : option.legacyDevices) {
        const auto marker = group.Find(gBootDisabledMarker);
        if (!marker || group.Find(device.bbsIndex)) {
            continue;
        }
        group.SetDevice(*marker, device.bbsIndex | LEGACY_ENTRY_DISABLED);
        const BBS_TABLE* entry = bbs.Entry(device.bbsIndex);
        const EFI_DEVICE_PATH_PROTOCOL* path = entry != nullptr ? DevicePathFromHandle(entry->DeviceHandle) : nullptr;
        if (path != nullptr && !paths.AppendAll(DevicePathBytes(path))) {
            return false;
        }
    }
    return true;
}

bool ArrangeLegacyGroups(MutableByteSpan edited, LegacyOrder& order) {
    BbsInfo bbs;
    ReadBbsInfo(bbs);
    for (const uint16_t number : ReadStoredOrder(OptionKind::Boot)) {
        BOOT_OPTION_ENTRY* option = FindBootOption(number);
        const bool hasGroup = option != nullptr && option->IsLegacy() && !option->legacyDevices.empty();
        const auto group = hasGroup ? LegacyGroup::At(edited, option->groupOffset) : std::nullopt;
        const size_t offset = order.cached.size();
        if (!group || !FitsWithin(offset, group->Bytes().size(), edited.size())) {
            continue;
        }
        if (!order.placements.Append({option, offset}) || !order.cached.AppendAll(group->Bytes()) ||
            !order.stored.AppendAll(group->Bytes())) {
            return false;
        }
        const auto copy = LegacyGroup::At(order.stored, offset);
        if (copy && !FlagDisabledDevices(*option, *copy, bbs, order.disabledPaths)) {
            return false;
        }
    }
    return true;
}

} // namespace

EFI_STATUS SaveLoadOptionOrder(OptionKind kind) {
    const LOAD_OPTION_SET set = GetLoadOptionSet(kind);
    // The options may not have been read yet, when another driver shows its forms early.
    if (set.Options.empty() && !HasDeletedOptions(kind)) {
        return EFI_SUCCESS;
    }
    PoolArray<uint16_t> order = set.Options.empty() ? PoolArray<uint16_t>{} : set.CachedOrder();
    if (order.empty() && !set.Options.empty()) {
        return gCurrentValueCache[set.OrderVariable].empty() ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
    }

    FirstFailure failure;
    for (BOOT_OPTION_ENTRY& option : set.Options) {
        if (!option.IsHidden()) {
            const bool isListed = std::find(order.begin(), order.end(), option.number) != order.end();
            option.attributes = (option.attributes & ~LOAD_OPTION_ACTIVE) | (isListed ? LOAD_OPTION_ACTIVE : 0);
        }
        failure.Note(WriteOptionAttributes(set, option));
    }
    ReplaceMarkersByInactiveOptions(set, order);
    if (kind == OptionKind::Boot && !SameBytes(BytesOfElements(ReadStoredOrder(kind)), BytesOfElements(order))) {
        SignalEventByProtocolInstall(BOOT_ORDER_CHANGED_GUID);
    }
    failure.Note(
        WriteOrDelete(set.OrderName, EFI_GLOBAL_VARIABLE_GUID, VARIABLE_STORED_RUNTIME, BytesOfElements(order)));
    return failure.Status();
}

EFI_STATUS SaveLegacyDeviceOrder() {
    VALUE_CACHE_ENTRY& edited = gCurrentValueCache[VARIABLE_LEGACY_DEV_ORDER];
    LegacyOrder order;
    if (!edited.empty() && !ArrangeLegacyGroups(edited, order)) {
        return EFI_OUT_OF_RESOURCES;
    }
    if (order.placements.empty()) {
        return EFI_SUCCESS;
    }
    for (const auto& placement : order.placements) {
        placement.option->groupOffset = placement.offset;
    }
    edited = std::move(order.cached);

    PoolBytes before;
    uint32_t attributes = 0;
    if (EFI_ERROR(ReadVariable(LEGACY_DEV_ORDER_NAME, LEGACY_DEV_ORDER_GUID, before, &attributes))) {
        attributes = VARIABLE_STORED_RUNTIME;
    } else if (!SameBytes(before, order.stored)) {
        SignalEventByProtocolInstall(BOOT_ORDER_CHANGED_GUID);
    }
    FirstFailure failure;
    failure.Note(WriteVariable(LEGACY_DEV_ORDER_NAME, LEGACY_DEV_ORDER_GUID, attributes, order.stored));
    failure.Note(WriteOrDelete(u"DisabledDevs", BOOT_MANAGER_VARIABLE_GUID, VARIABLE_STORED_BOOT, order.disabledPaths));
    return failure.Status();
}
