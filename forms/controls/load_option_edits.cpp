#include "forms/controls/load_option_edits.h"

#include "core/boot/boot_menu.h"
#include "core/boot/legacy_order.h"
#include "core/strings/hii_strings.h"
#include "core/variables/value_cache.h"
#include "forms/browser/messages.h"
#include "platform/variables.h"
#include "resources/strings/text_mode.h"

namespace {

struct DeletedOption {
    OptionKind kind;
    size_t listIndex;
    BOOT_OPTION_ENTRY option;
};

// Oldest first.
PoolArray<DeletedOption> gDeletedOptions;

// The options behind the slot move up. Hidden ones stand at the end of an order and stay there.
void DisableSlot(const LOAD_OPTION_SET& set, std::span<uint16_t> order, size_t slot) {
    for (size_t next = slot + 1; next < order.size(); ++next) {
        const BOOT_OPTION_ENTRY* option = set.Find(order[next]);
        if (option == nullptr || !option->IsHidden()) {
            order[std::exchange(slot, next)] = order[next];
        }
    }
    order[slot] = set.DisabledMarker;
}

// Whichever disabled slot was chosen, the option becomes the last active one.
void MakeLastActive(const LOAD_OPTION_SET& set, std::span<uint16_t> order, uint16_t number) {
    const auto present = std::find(order.begin(), order.end(), number);
    if (present == order.end()) {
        *std::find(order.begin(), order.end(), set.DisabledMarker) = number;
    } else if (const auto marker = std::find(present, order.end(), set.DisabledMarker); marker != order.end()) {
        std::rotate(present, present + 1, marker);
    }
}

void SwapIntoSlot(std::span<uint16_t> order, size_t slot, uint16_t number) {
    if (const auto present = std::find(order.begin(), order.end(), number); present != order.end()) {
        *present = order[slot];
    }
    order[slot] = number;
}

EFI_STATUS ApplyOrderEdit(const LOAD_OPTION_SET& set, uint16_t value, size_t offset, PoolBytes& newOrder) {
    PoolArray<uint16_t> order = set.CachedOrder();
    // A default order may be shorter than the list of options.
    while (order.size() < set.Options.size()) {
        if (!order.Append(set.DisabledMarker)) {
            return EFI_OUT_OF_RESOURCES;
        }
    }
    const size_t slot = offset / sizeof(uint16_t);
    if (slot < order.size() && order[slot] != value) {
        if (value == set.DisabledMarker) {
            DisableSlot(set, order, slot);
        } else if (order[slot] == set.DisabledMarker) {
            MakeLastActive(set, order, value);
        } else {
            SwapIntoSlot(order, slot, value);
        }
    }
    return newOrder.Assign(BytesOfElements(order)) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

// A disabled option stands in the order as one of the markers.
PoolArray<uint16_t> GetOrderWithout(const LOAD_OPTION_SET& set, uint16_t number) {
    PoolArray<uint16_t> order = set.CachedOrder();
    const uint16_t* slot = std::find(order.begin(), order.end(), number);
    if (slot == order.end()) {
        slot = std::find(order.begin(), order.end(), set.DisabledMarker);
    }
    if (slot != order.end()) {
        order.RemoveAt(static_cast<size_t>(slot - order.begin()));
    }
    MoveHiddenOptionsDown(set.Kind, order);
    return order;
}

void StoreCount(uint32_t variableIndex, size_t count) {
    const auto value = static_cast<uint16_t>(count);
    SetCachedValue(variableIndex, 0, sizeof(value), &value);
}

EFI_STATUS DeleteOption(const LOAD_OPTION_SET& set, uint16_t number, EFI_STRING_ID successText) {
    BOOT_OPTION_ENTRY* option = set.Find(number);
    if (option == nullptr || set.OrderVariable >= gCurrentValueCache.size()) {
        return EFI_NOT_FOUND;
    }
    if (option->IsLegacy()) {
        return EFI_UNSUPPORTED;
    }
    const PoolArray<uint16_t> order = GetOrderWithout(set, number);
    PoolBytes orderBytes;
    if ((order.empty() && set.Options.size() > 1) || !orderBytes.Assign(BytesOfElements(order)) ||
        !gDeletedOptions.Resize(gDeletedOptions.size() + 1)) {
        return EFI_OUT_OF_RESOURCES;
    }

    const auto selected = GetSelectedLegacyOptionNumber();
    const auto listIndex = static_cast<size_t>(option - set.Options.begin());
    gDeletedOptions.back() = {set.Kind, listIndex, std::move(*option)};
    set.Options.RemoveAt(listIndex);
    ReselectLegacyOption(selected);

    gCurrentValueCache[set.OrderVariable] = std::move(orderBytes);
    gValueChanged = true;
    StoreCount(set.CountVariable, set.Options.size());
    if (set.Kind == OptionKind::Boot) {
        StoreCount(VARIABLE_BOOT_MENU_COUNT, CountBootMenuEntries());
    }
    ShowFormsMessage(GetEngineString(STRING_SUCCESS).get(), GetEngineString(successText).get());
    return EFI_SUCCESS;
}

} // namespace

LOAD_OPTION_SET GetLoadOptionSet(OptionKind kind) {
    if (kind == OptionKind::Boot) {
        return {kind,         gBootOptions, gBootDisabledMarker, VARIABLE_BOOT_ORDER, VARIABLE_BOOT_OPTION_COUNT,
                u"BootOrder", u"Boot"};
    }
    return {kind,           gDriverOptions, gDriverDisabledMarker, VARIABLE_DRIVER_ORDER, VARIABLE_DRIVER_OPTION_COUNT,
            u"DriverOrder", u"Driver"};
}

BOOT_OPTION_ENTRY* LOAD_OPTION_SET::Find(uint16_t number) const {
    return Kind == OptionKind::Boot ? FindBootOption(number) : FindDriverOption(number);
}

PoolArray<uint16_t> LOAD_OPTION_SET::CachedOrder() const {
    PoolArray<uint16_t> order;
    if (OrderVariable < gCurrentValueCache.size()) {
        const PoolBytes& bytes = gCurrentValueCache[OrderVariable];
        if (order.Resize(bytes.size() / sizeof(uint16_t)) && !order.empty()) {
            std::memcpy(order.data(), bytes.data(), order.size() * sizeof(uint16_t));
        }
    }
    return order;
}

EFI_STATUS ApplyBootOrderEdit(uint16_t value, size_t offset, PoolBytes& newOrder) {
    return ApplyOrderEdit(GetLoadOptionSet(OptionKind::Boot), value, offset, newOrder);
}

EFI_STATUS ApplyDriverOrderEdit(uint16_t value, size_t offset, PoolBytes& newOrder) {
    return ApplyOrderEdit(GetLoadOptionSet(OptionKind::Driver), value, offset, newOrder);
}

EFI_STATUS DeleteBootOption(uint16_t optionNumber) {
    return DeleteOption(GetLoadOptionSet(OptionKind::Boot), optionNumber, STRING_BOOT_OPTION_DELETED);
}

EFI_STATUS DeleteDriverOption(uint16_t optionNumber) {
    return DeleteOption(GetLoadOptionSet(OptionKind::Driver), optionNumber, STRING_DRIVER_OPTION_DELETED);
}

bool HasDeletedOptions(OptionKind kind) {
    return std::any_of(gDeletedOptions.begin(), gDeletedOptions.end(),
                       [&](const DeletedOption& deleted) { return deleted.kind == kind; });
}

EFI_STATUS CommitDeletedOptions() {
    EFI_STATUS result = EFI_SUCCESS;
    gDeletedOptions.RemoveIf([&](const DeletedOption& deleted) {
        const LOAD_OPTION_SET set = GetLoadOptionSet(deleted.kind);
        // A new option may have taken the number meanwhile.
        if (set.Find(deleted.option.number) != nullptr) {
            return true;
        }
        const EFI_STATUS status =
            DeleteVariable(set.VariableName(deleted.option.number).data(), EFI_GLOBAL_VARIABLE_GUID);
        const bool isGone = !EFI_ERROR(status) || status == EFI_NOT_FOUND;
        result = isGone ? result : status;
        return isGone;
    });
    return result;
}

void RestoreDeletedOptions() {
    const auto selected = GetSelectedLegacyOptionNumber();
    for (; !gDeletedOptions.empty(); gDeletedOptions.Truncate(gDeletedOptions.size() - 1)) {
        DeletedOption& deleted = gDeletedOptions.back();
        const LOAD_OPTION_SET set = GetLoadOptionSet(deleted.kind);
        if (set.Find(deleted.option.number) == nullptr) {
            // Without memory the option is missing from the list until the next start; its variable is untouched.
            static_cast<void>(
                set.Options.Insert(std::min(deleted.listIndex, set.Options.size()), std::move(deleted.option)));
        }
    }
    ReselectLegacyOption(selected);
}

std::optional<uint16_t> GetSelectedLegacyOptionNumber() {
    for (const BOOT_OPTION_ENTRY& option : gBootOptions) {
        if (&option == gSelectedLegacyOption) {
            return option.number;
        }
    }
    return std::nullopt;
}

void ReselectLegacyOption(std::optional<uint16_t> number) {
    gSelectedLegacyOption = number ? FindBootOption(*number) : nullptr;
    if (gSelectedLegacyOption != nullptr) {
        StoreCount(VARIABLE_LEGACY_DEVICE_COUNT, gSelectedLegacyOption->legacyDevices.size());
    }
}
