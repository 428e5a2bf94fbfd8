// "LegacyDevOrder" while setup edits it.

#include "core/boot/legacy_order.h"

#include "core/boot/boot_orders.h"
#include "core/boot/legacy_groups.h"
#include "core/strings/hii_strings.h"
#include "core/util/events.h"
#include "core/variables/value_cache.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/storage/save.h"
#include "platform/format.h"
#include "platform/variables.h"
#include "resources/strings/post.h"

BOOT_OPTION_ENTRY* gSelectedLegacyOption = nullptr;

namespace {

// The place in the selected option's group that a BBS-priority control edits.
struct EditedSlot {
    LegacyGroup group;
    size_t position;
};

std::optional<EditedSlot> FindEditedSlot(std::span<uint8_t> order, size_t offset) {
    if (gSelectedLegacyOption == nullptr) {
        return std::nullopt;
    }
    const std::optional<LegacyGroup> group = LegacyGroup::At(order, gSelectedLegacyOption->groupOffset);
    const size_t firstDevice = gSelectedLegacyOption->groupOffset + sizeof(LEGACY_GROUP_HEADER);
    const size_t position = (offset - firstDevice) / sizeof(uint16_t);
    if (!group || offset < firstDevice || position >= group->DeviceCount()) {
        return std::nullopt;
    }
    return EditedSlot{*group, position};
}

// Enabled devices stand first, so a device put into a disabled slot ends up as the last of them.
void EnableDevice(LegacyGroup group, uint16_t device) {
    const std::optional<size_t> present = group.Find(device);
    const std::optional<size_t> firstFree = group.Find(gBootDisabledMarker, present.value_or(0));
    if (firstFree && present) {
        group.MoveBack(*present, *firstFree - 1);
    } else if (firstFree) {
        group.SetDevice(*firstFree, device);
    }
}

void ApplyEdit(EditedSlot slot, uint16_t newValue) {
    const uint16_t oldValue = slot.group.Device(slot.position);
    if (newValue == oldValue) {
        return;
    }
    if (newValue == gBootDisabledMarker) {
        slot.group.SetDevice(slot.position, gBootDisabledMarker);
        slot.group.MoveBack(slot.position, slot.group.DeviceCount() - 1);
    } else if (oldValue == gBootDisabledMarker) {
        EnableDevice(slot.group, newValue);
    } else {
        if (const std::optional<size_t> other = slot.group.Find(newValue)) {
            slot.group.SetDevice(*other, oldValue);
        }
        slot.group.SetDevice(slot.position, newValue);
    }
}

LegacyGroupSearch FindGroupOf(const BOOT_OPTION_ENTRY& option, std::span<uint8_t> order) {
    return FindLegacyGroup(order, option.BbsDeviceType(), [&option](const LegacyGroup& group) {
        for (size_t position = 0; position < group.DeviceCount() && !option.legacyDevices.empty(); ++position) {
            if (BbsIndexOf(group.Device(position)) == option.legacyDevices[0].bbsIndex) {
                return true;
            }
        }
        return false;
    });
}

void AnnounceWhenNotStored(ByteSpan order) {
    PoolBytes stored;
    ReadVariable(LEGACY_DEV_ORDER_NAME, LEGACY_DEV_ORDER_GUID, stored);
    if (!std::equal(stored.begin(), stored.end(), order.begin(), order.end())) {
        SignalEventByProtocolInstall(BOOT_ORDER_CHANGED_GUID);
    }
}

// The callers borrow the name only until their next look-up, and the language may change in between.
const char16_t* DisabledDeviceName() {
    static char16_t name[LEGACY_DEVICE_NAME_LENGTH];
    Format(name, u"%s", GetEngineString(STRING_BBS_ORDER_DISABLED));
    return name;
}

} // namespace

EFI_STATUS SortLegacyDevOrderByBootOrder(PoolBytes& target, const PoolBytes& source) {
    BbsInfo bbs;
    const EFI_STATUS status = ReadBbsInfo(bbs);
    const PoolArray<uint16_t> bootOrder = ReadStoredOrder(OptionKind::Boot);
    if (EFI_ERROR(status) || bootOrder.empty()) {
        return status;
    }
    PoolBytes groups;
    PoolBytes sorted;
    // The options learn their new offsets only when the whole order has been sorted.
    PoolArray<std::pair<BOOT_OPTION_ENTRY*, size_t>> newOffsets;
    if (!groups.Assign(source) || !sorted.Resize(source.size()) || !newOffsets.Reserve(bootOrder.size())) {
        return EFI_OUT_OF_RESOURCES;
    }

    ByteWriter writer(sorted);
    for (const uint16_t number : bootOrder) {
        BOOT_OPTION_ENTRY* option = FindBootOption(number);
        const LegacyGroupSearch found =
            option != nullptr && option->IsLegacy() ? FindGroupOf(*option, groups) : LegacyGroupSearch{};
        if (found.group) {
            std::ignore = newOffsets.Append({option, writer.Position()});
            writer.Bytes(found.group->Bytes());
        }
        if (option == nullptr || found.malformed || !writer.Ok()) {
            return EFI_SUCCESS;
        }
    }

    for (const auto& [option, offset] : newOffsets) {
        option->groupOffset = offset;
    }
    target = std::move(sorted);
    AnnounceWhenNotStored(target);
    return EFI_SUCCESS;
}

const char16_t* GetLegacyDeviceName(const BOOT_OPTION_ENTRY& option) {
    PoolBytes order = GetVariableCopy(VARIABLE_LEGACY_DEV_ORDER);
    const std::optional<LegacyGroup> group = LegacyGroup::At(order, option.groupOffset);
    if (!group) {
        return nullptr;
    }
    if (group->Device(0) == gBootDisabledMarker) {
        return DisabledDeviceName();
    }
    for (const LEGACY_DEVICE_ENTRY& device : option.legacyDevices) {
        if (device.bbsIndex == group->Device(0)) {
            return device.name;
        }
    }
    return option.description.get();
}

void SelectLegacyOption(size_t index) {
    for (BOOT_OPTION_ENTRY& option : gBootOptions) {
        if (option.IsLegacy() && !option.IsHidden() && index-- == 0) {
            gSelectedLegacyOption = &option;
            return;
        }
    }
}

uint16_t GetAdjacentBbsEntry(const SETUP_CONTROL_RECORD& control, BbsStep step) {
    PoolBytes order = GetVariableCopy(VARIABLE_LEGACY_DEV_ORDER);
    const std::optional<EditedSlot> slot = FindEditedSlot(order, GetVarStoreOffset(control));
    if (!slot || slot->group.Device(slot->position) == gBootDisabledMarker) {
        return gBootDisabledMarker;
    }
    const auto& [group, position] = *slot;
    if (step == BbsStep::Up) {
        return group.Device(position > 0 ? position - 1 : 0);
    }
    const bool hasNext = position + 1 < group.DeviceCount() && group.Device(position + 1) != gBootDisabledMarker;
    return group.Device(hasNext ? position + 1 : position);
}

EFI_STATUS UpdateBbsOrderEntry(uint16_t newValue, size_t offset, PoolBytes& converted) {
    converted = GetCachedVariableCopy(VARIABLE_LEGACY_DEV_ORDER);
    if (const std::optional<EditedSlot> slot = FindEditedSlot(converted, offset)) {
        ApplyEdit(*slot, newValue);
    }
    return EFI_SUCCESS;
}
