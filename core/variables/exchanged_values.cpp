#include "core/variables/exchanged_values.h"

#include "core/setup_data/setup_data.h"
#include "core/variables/value_cache.h"
#include "forms/controls/control_values.h"
#include "platform/bytes.h"
#include "platform/pool.h"

namespace {

// By variable index; an empty entry is a variable of which nothing is known.
PoolArray<PoolBytes> gExchangedValues;

PoolBytes* FindEntry(uint32_t variableIndex) {
    return variableIndex < gExchangedValues.size() ? &gExchangedValues[variableIndex] : nullptr;
}

bool IsRunTimeVariableOf(uint32_t variableIndex, EFI_HII_HANDLE handle) {
    const SETUP_VARIABLE_RECORD& variable = *gVariableTable[variableIndex];
    return variable.HiiHandle == handle && variableIndex >= gImageVariables.size() &&
           (variable.Flags & VARIABLE_FLAG_READ_FROM_CACHE) == 0;
}

bool HoldsEdit(uint32_t variableIndex) {
    const ByteSpan current = gCurrentValueCache[variableIndex];
    if (current.empty() || MatchesExchangedValue(variableIndex, current))
        return false;
    // Of a variable that its driver did not hand over, the cache shows the defaults until the user edits it.
    return IsExchangedValueKnown(variableIndex) || variableIndex >= gStdDefaultsCache.size() ||
           !SameBytes(current, gStdDefaultsCache[variableIndex]);
}

} // namespace

bool IsWrittenOnlyWhenChanged(uint32_t variableIndex) {
    const SETUP_VARIABLE_RECORD* variable = FindVariableRecord(variableIndex);
    return variable != nullptr &&
           (!IsDirectVariable(variableIndex, *variable) || variableIndex >= gImageVariables.size());
}

void NoteExchangedValue(uint32_t variableIndex, std::span<const uint8_t> value) {
    if (!IsWrittenOnlyWhenChanged(variableIndex))
        return;
    if (variableIndex >= gExchangedValues.size() && !gExchangedValues.Resize(GetVariableCount()))
        return;
    // Without memory nothing is known, and the next save writes the variable as it always did.
    if (!gExchangedValues[variableIndex].Assign(value))
        gExchangedValues[variableIndex].Reset();
}

void NoteExchangedPart(uint32_t variableIndex, size_t offset, std::span<const uint8_t> part) {
    PoolBytes* entry = FindEntry(variableIndex);
    if (entry != nullptr && FitsWithin(offset, part.size(), entry->size()))
        CopyBytes(MutableByteSpan(*entry).subspan(offset), part);
}

void ForgetExchangedValue(uint32_t variableIndex) {
    if (PoolBytes* entry = FindEntry(variableIndex))
        entry->Reset();
}

bool MatchesExchangedValue(uint32_t variableIndex, std::span<const uint8_t> value) {
    return IsExchangedValueKnown(variableIndex) && SameBytes(gExchangedValues[variableIndex], value);
}

bool IsExchangedValueKnown(uint32_t variableIndex) {
    const PoolBytes* entry = FindEntry(variableIndex);
    return entry != nullptr && !entry->empty();
}

void ForgetExchangedValues() {
    gExchangedValues.Reset();
}

void RefreshDriverValues(EFI_HII_HANDLE handle) {
    if (handle == nullptr)
        return;
    const uint32_t count = std::min<uint32_t>(GetVariableCount(), static_cast<uint32_t>(gCurrentValueCache.size()));
    for (uint32_t index = 0; index < count; ++index) {
        if (IsRunTimeVariableOf(index, handle) && HoldsEdit(index))
            return;
    }
    for (uint32_t index = 0; index < count; ++index) {
        if (IsRunTimeVariableOf(index, handle))
            ReloadCacheEntry(gCurrentValueCache[index], index);
    }
}
