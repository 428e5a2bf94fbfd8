#pragma once

// The values of the engine variables: in storage, and in the caches that setup edits.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/setup_data/records.h"
#include "core/variables/variable_indexes.h"
#include "platform/pool.h"

// One entry per engine variable. A cache that has not been built is empty, and so is an entry without a value.
using VALUE_CACHE_ENTRY = PoolBytes;
using ValueCache = PoolArray<VALUE_CACHE_ENTRY>;

extern ValueCache gCurrentValueCache;
extern ValueCache gStdDefaultsCache;
extern ValueCache gMfgDefaultsCache;

extern bool gValueChanged;
extern bool gResetRequired;

// The variable as stored; empty when it cannot be read.
PoolBytes ReadVariableByIndex(uint32_t variableIndex);
// Stores the value, which may be the variable's own cache entry, and then reloads that entry.
EFI_STATUS WriteVariableByIndex(uint32_t variableIndex, std::span<const uint8_t> value);
// Stores the value and leaves the cache as it is.
EFI_STATUS WriteVariableBehindCache(uint32_t variableIndex, std::span<const uint8_t> value);

// A new cache with the stored values. While setup runs they are remembered until FreeStoredValueCopy.
EFI_STATUS BuildValueCacheFromStorage(ValueCache& cache);
void FreeStoredValueCopy();
// Rebuilds gCurrentValueCache from storage; variables missing there are taken from the defaults, when given.
EFI_STATUS LoadCurrentValueCache(const ValueCache* defaults = nullptr);
// Gives the current entries from firstIndex on that storage left empty a copy of their defaults.
EFI_STATUS FillEmptyEntries(const ValueCache& defaults, uint32_t firstIndex = 0);
// Reloads one entry from storage; it stays as it is when the variable cannot be read.
void RefreshCachedVariable(uint32_t variableIndex);
void ReloadCacheEntry(VALUE_CACHE_ENTRY& entry, uint32_t variableIndex);
// Gives those of the current and the two default caches that have been built one entry per variable.
EFI_STATUS ResizeValueCaches(uint32_t variableCount);

// A read gives zeros beyond the entry's end and loads an empty entry from storage first; a write grows the entry.
EFI_STATUS ReadValueInCache(ValueCache& cache, uint32_t variableIndex, uint32_t offset, size_t size, void* buffer);
EFI_STATUS WriteValueInCache(ValueCache& cache, uint32_t variableIndex, uint32_t offset, size_t size,
                             const void* buffer);

enum class CacheAccess { Read, Write };
EFI_STATUS CopyValueInCache(CacheAccess access, ValueCache& cache, uint32_t variableIndex, uint32_t offset, size_t size,
                            void* buffer);

// The values as controls see them: the language is an index into the language table, and storing one slot of a boot,
// driver or legacy order rearranges the whole order.
enum class ValueSource { Current, Defaults };
EFI_STATUS GetCachedValue(uint32_t variableIndex, uint32_t offset, size_t size, void* buffer,
                          ValueSource source = ValueSource::Current);
// Only the language reaches storage at once.
EFI_STATUS SetCachedValue(uint32_t variableIndex, uint32_t offset, size_t size, const void* buffer);
// For values that are refilled rather than edited: no storage write, no change hook, and gValueChanged stays.
EFI_STATUS SetCachedValueQuiet(uint32_t variableIndex, uint32_t offset, size_t size, const void* buffer);

// A copy of the current value, or of its first sizeLimit bytes; empty when there is none.
PoolBytes GetCachedVariableCopy(uint32_t variableIndex, size_t sizeLimit = 0);
// The current value, or else the stored one.
PoolBytes GetVariableCopy(uint32_t variableIndex);

// The variable in which a save notes that a reset is needed; null when the board has none.
SETUP_VARIABLE_RECORD* FindResetMarkerVariable(uint32_t* variableIndex = nullptr);
