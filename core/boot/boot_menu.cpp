#include "core/boot/boot_menu.h"

#include "core/boot/boot_orders.h"
#include "core/boot/legacy_groups.h"
#include "core/variables/value_cache.h"
#include "platform/bytes.h"

namespace {

uint16_t EntryCountOf(const BOOT_OPTION_ENTRY& option) {
    return option.IsLegacy() ? static_cast<uint16_t>(option.legacyDevices.size()) : 1;
}

} // namespace

uint16_t CountBootMenuEntries() {
    uint16_t count = 0;
    for (const BOOT_OPTION_ENTRY& option : gBootOptions) {
        count += EntryCountOf(option);
    }
    return count;
}

std::optional<BootMenuTarget> FindBootMenuEntry(uint16_t entry) {
    for (BOOT_OPTION_ENTRY& option : gBootOptions) {
        if (entry < EntryCountOf(option)) {
            return BootMenuTarget{&option, entry};
        }
        entry -= EntryCountOf(option);
    }
    return std::nullopt;
}

std::optional<uint16_t> FirstBootMenuEntryOf(uint16_t optionNumber) {
    uint16_t entry = 0;
    for (const BOOT_OPTION_ENTRY& option : gBootOptions) {
        if (option.number == optionNumber && EntryCountOf(option) > 0) {
            return entry;
        }
        entry += EntryCountOf(option);
    }
    return std::nullopt;
}

PoolArray<uint16_t> BootMenuEntriesInBootOrder() {
    PoolArray<uint16_t> entries;
    for (const uint16_t number : ReadStoredOrder(OptionKind::Boot)) {
        const std::optional<uint16_t> first = FirstBootMenuEntryOf(number);
        for (uint16_t device = 0; first && device < EntryCountOf(*FindBootOption(number)); ++device) {
            if (!entries.Append(*first + device)) {
                return entries;
            }
        }
    }
    return entries;
}

const char16_t* GetBootMenuEntryName(uint16_t entry) {
    const std::optional<BootMenuTarget> target = FindBootMenuEntry(entry);
    if (!target || target->option->IsHidden()) {
        return nullptr;
    }
    const BOOT_OPTION_ENTRY& option = *target->option;
    return option.IsLegacy() ? option.legacyDevices[target->deviceIndex].name : option.description.get();
}

bool IsBootMenuEntryDisabled(uint16_t entry, DisabledBy test) {
    const std::optional<BootMenuTarget> target = FindBootMenuEntry(entry);
    if (!target) {
        return false;
    }
    const BOOT_OPTION_ENTRY& option = *target->option;
    return option.IsLegacy() ? IsLegacyDeviceDisabled(option, target->deviceIndex, test)
                             : IsOptionDisabled(option, test);
}

bool IsOptionDisabled(const BOOT_OPTION_ENTRY& option, DisabledBy test) {
    if (test == DisabledBy::Attribute) {
        return !option.IsActive();
    }
    const PoolBytes order = GetVariableCopy(VARIABLE_BOOT_ORDER);
    for (size_t position = 0; position < gBootOptions.size(); ++position) {
        if (ReadAt<uint16_t>(order, position * sizeof(uint16_t)) == option.number) {
            return false;
        }
    }
    return true;
}

bool IsLegacyDeviceDisabled(const BOOT_OPTION_ENTRY& option, uint16_t deviceIndex, DisabledBy test) {
    if (IsOptionDisabled(option, test) || deviceIndex >= option.legacyDevices.size()) {
        return true;
    }
    PoolBytes order = GetVariableCopy(VARIABLE_LEGACY_DEV_ORDER);
    const std::optional<LegacyGroup> group = LegacyGroup::At(order, option.groupOffset);
    if (!group) {
        return true;
    }
    if (test == DisabledBy::EditedOrder) {
        return !group->Find(option.legacyDevices[deviceIndex].bbsIndex);
    }
    // A freshly stored order marks a disabled device in its high byte, an edited one with the disabled marker.
    return deviceIndex >= group->DeviceCount() || !IsLegacyEntryEnabled(group->Device(deviceIndex));
}
