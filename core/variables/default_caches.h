#pragma once

#include "core/variables/nvar_store.h"
#include "core/variables/value_cache.h"

inline constexpr EFI_GUID DEFAULTS_VARIABLE_GUID = "4599D26F-1A11-49B8-B91F-858745CFF824"_guid;

// The language as it was stored when the default caches were built, or at the last save; discarding changes writes it
// back.
extern PoolBytes gEntryLanguageValue;

// Builds both default caches, with the default boot, driver and legacy orders.
EFI_STATUS InitializeDefaultValueCaches();
// Their first three layers: the stored values, the forms' defaults and the default stores.
EFI_STATUS BuildDefaultValueCaches();
// Makes the value both defaults of the variable.
void SetDefaultsOfVariable(uint32_t variableIndex, std::span<const uint8_t> value);
// Lays a variable's value from a default store over its cache entry. Passwords are never taken from a store.
void LoadDefaultFromStoreImage(uint32_t variableIndex, const NVAR_STORE_CONTEXT& store, VALUE_CACHE_ENTRY& entry);
// Puts the defaults of a page's controls into both default caches; the current values are left alone.
void LoadPageControlDefaults(const SETUP_PAGE_RECORD& page);
