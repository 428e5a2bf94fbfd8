#pragma once

#include "core/boot/boot_options.h"

#include <optional>

// Boot-menu entries are numbered over gBootOptions in list order, not in boot order. A legacy option has one entry for
// each of its devices, any other option one.

// What decides whether something is disabled.
enum class DisabledBy {
    Attribute,   // the option's active bit
    EditedOrder, // its absence from the order that setup is editing
};

struct BootMenuTarget {
    BOOT_OPTION_ENTRY* option;
    uint16_t deviceIndex;
};

uint16_t CountBootMenuEntries();
std::optional<BootMenuTarget> FindBootMenuEntry(uint16_t entry);

// The number of an option's first entry.
std::optional<uint16_t> FirstBootMenuEntryOf(uint16_t optionNumber);

// The entry numbers in the order of the stored "BootOrder".
PoolArray<uint16_t> BootMenuEntriesInBootOrder();

// Borrowed; null for a hidden entry or one beyond the last.
const char16_t* GetBootMenuEntryName(uint16_t entry);

bool IsBootMenuEntryDisabled(uint16_t entry, DisabledBy test);
bool IsOptionDisabled(const BOOT_OPTION_ENTRY& option, DisabledBy test);
bool IsLegacyDeviceDisabled(const BOOT_OPTION_ENTRY& option, uint16_t deviceIndex, DisabledBy test);
