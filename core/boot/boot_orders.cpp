#include "core/boot/boot_orders.h"

#include "core/boot/boot_menu.h"
#include "core/boot/legacy_order.h"
#include "core/variables/value_cache.h"
#include "platform/variables.h"

namespace {

const char16_t* OrderName(OptionKind kind) {
    return kind == OptionKind::Boot ? u"BootOrder" : u"DriverOrder";
}

const BOOT_OPTION_ENTRY* FindOption(OptionKind kind, uint16_t number) {
    return kind == OptionKind::Boot ? FindBootOption(number) : FindDriverOption(number);
}

EFI_STATUS ReadOrder(OptionKind kind, PoolArray<uint16_t>& order) {
    PoolBytes value;
    const EFI_STATUS status = ReadVariable(OrderName(kind), EFI_GLOBAL_VARIABLE_GUID, value);
    const size_t count = value.size() / sizeof(uint16_t);
    order = PoolArray<uint16_t>::Adopt(reinterpret_cast<uint16_t*>(value.Release()), count);
    return status;
}

// The active options in their stored order, then the other active ones, then the inactive ones.
void NormalizeStoredOrder(OptionKind kind) {
    PoolArray<uint16_t> stored;
    PoolArray<uint16_t> order;
    if (ReadOrder(kind, stored) == EFI_OUT_OF_RESOURCES || !order.Reserve(OptionsOf(kind).size())) {
        return;
    }
    const auto place = [&order](const BOOT_OPTION_ENTRY* option, bool active) {
        if (option != nullptr && option->IsActive() == active &&
            std::find(order.begin(), order.end(), option->number) == order.end()) {
            std::ignore = order.Append(option->number);
        }
    };
    for (const uint16_t number : stored) {
        place(FindOption(kind, number), true);
    }
    for (const bool active : {true, false}) {
        for (const BOOT_OPTION_ENTRY& option : OptionsOf(kind)) {
            place(&option, active);
        }
    }
    MoveHiddenOptionsDown(kind, order);
    WriteStoredOrder(kind, order);
}

EFI_STATUS PublishCount(const char16_t* name, const EFI_GUID& guid, size_t count) {
    return WriteVariable(name, guid, VARIABLE_VOLATILE_BOOT, AsBytes(static_cast<uint16_t>(count)));
}

} // namespace

PoolArray<BOOT_OPTION_ENTRY>& OptionsOf(OptionKind kind) {
    return kind == OptionKind::Boot ? gBootOptions : gDriverOptions;
}

PoolArray<uint16_t> ReadStoredOrder(OptionKind kind) {
    PoolArray<uint16_t> order;
    ReadOrder(kind, order);
    return order;
}

EFI_STATUS WriteStoredOrder(OptionKind kind, std::span<const uint16_t> order) {
    return WriteVariable(OrderName(kind), EFI_GLOBAL_VARIABLE_GUID, VARIABLE_STORED_RUNTIME, BytesOfElements(order));
}

EFI_STATUS RebuildBootOrder() {
    NormalizeStoredOrder(OptionKind::Boot);
    BuildLegacyDeviceLists();
    RefreshCachedVariable(VARIABLE_BOOT_ORDER);
    RefreshCachedVariable(VARIABLE_LEGACY_DEV_ORDER);
    PublishCount(u"BootManager", BOOT_MANAGER_VARIABLE_GUID, gBootOptions.size());
    return PublishCount(u"BootNowCount", BOOT_NOW_COUNT_VARIABLE_GUID, CountBootMenuEntries());
}

void RebuildDriverOrder() {
    NormalizeStoredOrder(OptionKind::Driver);
    PublishCount(u"DriverManager", DRIVER_MANAGER_VARIABLE_GUID, gDriverOptions.size());
    RefreshCachedVariable(VARIABLE_DRIVER_ORDER);
}

void MoveHiddenOptionsDown(OptionKind kind, std::span<uint16_t> order) {
    const auto isHidden = [kind](uint16_t number) {
        const BOOT_OPTION_ENTRY* option = FindOption(kind, number);
        return option != nullptr && option->IsHidden();
    };
    for (auto position = order.begin(); position != order.end(); ++position) {
        const auto shown = std::find_if_not(position, order.end(), isHidden);
        if (shown == order.end()) {
            return;
        }
        std::iter_swap(position, shown);
    }
}
