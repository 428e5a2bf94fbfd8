#include "core/variables/value_cache.h"

#include "core/boot/boot_options.h"
#include "core/boot/legacy_groups.h"
#include "core/post/post_state.h"
#include "core/setup_data/setup_data.h"
#include "core/variables/exchanged_values.h"
#include "forms/controls/control_values.h"
#include "forms/storage/config_strings.h"
#include "platform/bytes.h"
#include "platform/variables.h"

ValueCache gCurrentValueCache;
ValueCache gStdDefaultsCache;
ValueCache gMfgDefaultsCache;

bool gValueChanged = false;
bool gResetRequired = false;

namespace {

ValueCache gStoredValueCopy;

uint32_t StorageAttributes(const SETUP_VARIABLE_RECORD& variable) {
    return variable.Attributes != 0 ? variable.Attributes : VARIABLE_STORED_RUNTIME;
}

EFI_STATUS UpdateStoredValueCopy() {
    // Until setup runs, other drivers may still change their variables at any time.
    if (gStoredValueCopy.size() == GetVariableCount() && gPostState > POST_STATE_ENTERING_SETUP)
        return EFI_SUCCESS;
    ValueCache stored;
    if (!stored.Resize(GetVariableCount()))
        return EFI_OUT_OF_RESOURCES;
    for (uint32_t index = 0; index < stored.size(); ++index)
        stored[index] = ReadVariableByIndex(index);
    gStoredValueCopy = std::move(stored);
    return EFI_SUCCESS;
}

// Formsets come and go while the copy is kept, and only the current cache follows their count.
void UpdateStoredDynamicPageCount() {
    if (VARIABLE_DYNAMIC_PAGE_COUNT < std::min(gStoredValueCopy.size(), gCurrentValueCache.size()))
        CopyBytes(gStoredValueCopy[VARIABLE_DYNAMIC_PAGE_COUNT], gCurrentValueCache[VARIABLE_DYNAMIC_PAGE_COUNT]);
}

MutableByteSpan CurrentValue(uint32_t variableIndex) {
    return variableIndex < gCurrentValueCache.size() ? gCurrentValueCache[variableIndex] : MutableByteSpan();
}

void MarkDisabledOptions(MutableByteSpan order, BOOT_OPTION_ENTRY* (*findOption)(uint16_t), uint16_t marker) {
    for (; order.size() >= sizeof(uint16_t); order = order.subspan(sizeof(uint16_t))) {
        const BOOT_OPTION_ENTRY* option = findOption(*ReadAt<uint16_t>(order));
        if (option != nullptr && !option->IsActive() && !option->IsHidden())
            CopyBytes(order, AsBytes(marker));
    }
}

void MarkDisabledLegacyDevices(MutableByteSpan order) {
    for (size_t offset = 0; auto group = LegacyGroup::At(order, offset); offset += group->Bytes().size()) {
        for (size_t position = 0; position < group->DeviceCount(); ++position) {
            if (!IsLegacyEntryEnabled(group->Device(position)))
                group->SetDevice(position, gBootDisabledMarker);
        }
    }
}

PoolBytes ReadFromStorage(uint32_t variableIndex, SETUP_VARIABLE_RECORD& variable) {
    PoolBytes value;
    if (!IsDirectVariable(variableIndex, variable)) {
        if (EFI_ERROR(ReadVariableThroughHii(variable, 0, variable.Size, value)))
            return {};
        return value;
    }
    // The firmware refuses a write with other attributes than the variable has, so they are remembered.
    uint32_t attributes = 0;
    const EFI_STATUS status = ReadVariable(variable.Name, variable.Guid, value, &attributes);
    variable.Attributes = EFI_ERROR(status) ? StorageAttributes(variable) : attributes;
    return value;
}

bool IsValidAccess(const ValueCache& cache, uint32_t variableIndex, size_t size, const void* buffer) {
    return variableIndex < GetVariableCount() && variableIndex < cache.size() && size != 0 && buffer != nullptr;
}

} // namespace

PoolBytes ReadVariableByIndex(uint32_t variableIndex) {
    SETUP_VARIABLE_RECORD* variable = FindVariableRecord(variableIndex);
    if (variable == nullptr)
        return {};
    if ((variable->Flags & VARIABLE_FLAG_READ_FROM_CACHE) != 0)
        return GetCachedVariableCopy(variableIndex);

    PoolBytes value = ReadFromStorage(variableIndex, *variable);
    if (value.empty())
        ForgetExchangedValue(variableIndex);
    else
        NoteExchangedValue(variableIndex, value);
    return value;
}

EFI_STATUS WriteVariableBehindCache(uint32_t variableIndex, std::span<const uint8_t> value) {
    const SETUP_VARIABLE_RECORD* variable = FindVariableRecord(variableIndex);
    if (variable == nullptr || value.data() == nullptr)
        return EFI_INVALID_PARAMETER;
    if ((variable->Flags & VARIABLE_FLAG_NEVER_WRITTEN) != 0)
        return EFI_SUCCESS;
    const EFI_STATUS status = IsDirectVariable(variableIndex, *variable)
                                  ? WriteVariable(variable->Name, variable->Guid, StorageAttributes(*variable), value)
                                  : WriteVariableThroughHii(*variable, value);
    // What a driver holds after a refused write is not known.
    if (EFI_ERROR(status))
        ForgetExchangedValue(variableIndex);
    else
        NoteExchangedValue(variableIndex, value);
    return status;
}

EFI_STATUS WriteVariableByIndex(uint32_t variableIndex, std::span<const uint8_t> value) {
    const EFI_STATUS status = WriteVariableBehindCache(variableIndex, value);
    if (!EFI_ERROR(status))
        RefreshCachedVariable(variableIndex);
    return status;
}

EFI_STATUS BuildValueCacheFromStorage(ValueCache& cache) {
    if (const EFI_STATUS status = UpdateStoredValueCopy(); EFI_ERROR(status))
        return status;
    UpdateStoredDynamicPageCount();
    cache.Reset();
    if (!cache.Resize(gStoredValueCopy.size()))
        return EFI_OUT_OF_RESOURCES;
    for (size_t index = 0; index < cache.size(); ++index) {
        if (!cache[index].Assign(gStoredValueCopy[index]))
            return EFI_OUT_OF_RESOURCES;
    }
    return EFI_SUCCESS;
}

void FreeStoredValueCopy() {
    gStoredValueCopy.Reset();
}

EFI_STATUS FillEmptyEntries(const ValueCache& defaults, uint32_t firstIndex) {
    EFI_STATUS status = EFI_SUCCESS;
    for (size_t index = firstIndex; index < std::min(gCurrentValueCache.size(), defaults.size()); ++index) {
        if (gCurrentValueCache[index].empty() && !gCurrentValueCache[index].Assign(defaults[index]))
            status = EFI_OUT_OF_RESOURCES;
    }
    return status;
}

EFI_STATUS LoadCurrentValueCache(const ValueCache* defaults) {
    if (!gCurrentValueCache.empty()) {
        FreeStoredValueCopy();
        gCurrentValueCache.Reset();
    }
    if (GetVariableCount() == 0)
        return EFI_NOT_FOUND;
    if (const EFI_STATUS status = BuildValueCacheFromStorage(gCurrentValueCache); EFI_ERROR(status))
        return status;

    const EFI_STATUS status = defaults != nullptr ? FillEmptyEntries(*defaults) : EFI_SUCCESS;
    MarkDisabledOptions(CurrentValue(VARIABLE_BOOT_ORDER), FindBootOption, gBootDisabledMarker);
    MarkDisabledOptions(CurrentValue(VARIABLE_DRIVER_ORDER), FindDriverOption, gDriverDisabledMarker);
    MarkDisabledLegacyDevices(CurrentValue(VARIABLE_LEGACY_DEV_ORDER));
    return status;
}

void RefreshCachedVariable(uint32_t variableIndex) {
    if (gCurrentValueCache.empty() && EFI_ERROR(LoadCurrentValueCache()))
        return;
    if (variableIndex < gCurrentValueCache.size())
        ReloadCacheEntry(gCurrentValueCache[variableIndex], variableIndex);
}

void ReloadCacheEntry(VALUE_CACHE_ENTRY& entry, uint32_t variableIndex) {
    PoolBytes stored = ReadVariableByIndex(variableIndex);
    // Board code holds pointers to cached values, so a buffer that still fits is kept.
    if (stored.size() == entry.size())
        CopyBytes(entry, stored);
    else if (!stored.empty())
        entry = std::move(stored);
}

EFI_STATUS ResizeValueCaches(uint32_t variableCount) {
    for (ValueCache* cache : {&gCurrentValueCache, &gStdDefaultsCache, &gMfgDefaultsCache}) {
        if (!cache->empty() && !cache->Resize(variableCount))
            return EFI_OUT_OF_RESOURCES;
    }
    return EFI_SUCCESS;
}

EFI_STATUS ReadValueInCache(ValueCache& cache, uint32_t variableIndex, uint32_t offset, size_t size, void* buffer) {
    if (!IsValidAccess(cache, variableIndex, size, buffer))
        return EFI_INVALID_PARAMETER;
    VALUE_CACHE_ENTRY& entry = cache[variableIndex];
    if (entry.empty())
        ReloadCacheEntry(entry, variableIndex);
    if (entry.empty())
        return EFI_INVALID_PARAMETER;

    const MutableByteSpan value(static_cast<uint8_t*>(buffer), size);
    const size_t copied = CopyBytes(value, ByteSpan(entry).subspan(std::min<size_t>(offset, entry.size())));
    std::fill(value.begin() + copied, value.end(), 0);
    return EFI_SUCCESS;
}

EFI_STATUS WriteValueInCache(ValueCache& cache, uint32_t variableIndex, uint32_t offset, size_t size,
                             const void* buffer) {
    if (!IsValidAccess(cache, variableIndex, size, buffer) || size > SIZE_MAX - offset)
        return EFI_INVALID_PARAMETER;
    VALUE_CACHE_ENTRY& entry = cache[variableIndex];
    if (entry.size() < offset + size && !entry.Resize(offset + size))
        return EFI_INVALID_PARAMETER;
    std::memmove(entry.data() + offset, buffer, size);
    return EFI_SUCCESS;
}

EFI_STATUS CopyValueInCache(CacheAccess access, ValueCache& cache, uint32_t variableIndex, uint32_t offset, size_t size,
                            void* buffer) {
    return access == CacheAccess::Write ? WriteValueInCache(cache, variableIndex, offset, size, buffer)
                                        : ReadValueInCache(cache, variableIndex, offset, size, buffer);
}

PoolBytes GetCachedVariableCopy(uint32_t variableIndex, size_t sizeLimit) {
    const ByteSpan value = CurrentValue(variableIndex);
    PoolBytes copy;
    if (!copy.Assign(sizeLimit != 0 && sizeLimit < value.size() ? value.first(sizeLimit) : value))
        return {};
    return copy;
}

PoolBytes GetVariableCopy(uint32_t variableIndex) {
    PoolBytes copy = GetCachedVariableCopy(variableIndex);
    return copy.empty() ? ReadVariableByIndex(variableIndex) : std::move(copy);
}

SETUP_VARIABLE_RECORD* FindResetMarkerVariable(uint32_t* variableIndex) {
    for (uint32_t index = 0; index < GetVariableCount(); ++index) {
        if (gVariableTable[index]->VarStoreId != RESET_MARKER_VARSTORE_ID)
            continue;
        if (variableIndex != nullptr)
            *variableIndex = index;
        return gVariableTable[index];
    }
    return nullptr;
}
