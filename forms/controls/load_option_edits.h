#pragma once

// Edits of the boot and driver orders and option lists. Nothing reaches storage before a save.

#include <optional>

#include "core/boot/boot_options.h"
#include "core/boot/boot_orders.h"

// What differs between the boot options and the driver options.
struct LOAD_OPTION_SET {
    OptionKind Kind;
    PoolArray<BOOT_OPTION_ENTRY>& Options;
    const uint16_t& DisabledMarker;
    uint32_t OrderVariable;
    uint32_t CountVariable;
    const char16_t* OrderName;
    const char16_t* OptionPrefix;

    BOOT_OPTION_ENTRY* Find(uint16_t number) const;
    // The order being edited; empty when there is none.
    PoolArray<uint16_t> CachedOrder() const;
    OptionVariableName VariableName(uint16_t number) const { return MakeOptionVariableName(OptionPrefix, number); }
};
LOAD_OPTION_SET GetLoadOptionSet(OptionKind kind);

// The whole order, as bytes, that results from choosing `value` (an option number or the disabled marker) for the
// slot at byte `offset` of the cached order. The cache itself is not changed.
EFI_STATUS ApplyBootOrderEdit(uint16_t value, size_t offset, PoolBytes& newOrder);
EFI_STATUS ApplyDriverOrderEdit(uint16_t value, size_t offset, PoolBytes& newOrder);

// Takes an option out of its list and order and says so in a message box. EFI_NOT_FOUND for an unknown option,
// EFI_UNSUPPORTED for a legacy one.
EFI_STATUS DeleteBootOption(uint16_t optionNumber);
EFI_STATUS DeleteDriverOption(uint16_t optionNumber);

// For a save: deletes the variables of the deleted options. Those that fail are tried again by the next save.
EFI_STATUS CommitDeletedOptions();
bool HasDeletedOptions(OptionKind kind);
// For a discard: puts the deleted options back in their lists.
void RestoreDeletedOptions();

// gSelectedLegacyOption points into the list of boot options, so it is carried across a change by its number.
std::optional<uint16_t> GetSelectedLegacyOptionNumber();
// Also stores the option's device count in the cache.
void ReselectLegacyOption(std::optional<uint16_t> number);
