#include "forms/browser/browser_callback.h"

#include "core/boot/legacy_order.h"
#include "core/setup_data/setup_data.h"
#include "core/variables/value_cache.h"
#include "forms/browser/driver_call.h"
#include "forms/controls/control_values.h"
#include "forms/controls/load_option_edits.h"
#include "forms/storage/config_text.h"
#include "platform/text.h"

namespace {

bool IsBufferVarStore(const SETUP_VARIABLE_RECORD& variable) {
    return (variable.Flags & (VARIABLE_FLAG_EFI_VARSTORE | VARIABLE_FLAG_NAME_VALUE | VARIABLE_FLAG_SCRATCH)) == 0;
}

// Several formsets may declare the same varstore; that of the driver being called comes first.
std::optional<uint32_t> FindNamedVariable(const EFI_GUID& guid, std::u16string_view name) {
    std::optional<uint32_t> found;
    for (uint32_t index = 0; index < GetVariableCount(); ++index) {
        const SETUP_VARIABLE_RECORD& variable = *gVariableTable[index];
        if (variable.Guid == guid && IsBufferVarStore(variable) && BoundedText(variable.Name) == name) {
            found = index;
            if (variable.HiiHandle == CurrentCallbackContext().HiiHandle) {
                break;
            }
        }
    }
    return found;
}

// A question without a varstore stands for the first one of its formset, never for that of another driver.
std::optional<uint32_t> FindContextVariable() {
    const CALLBACK_CONTEXT context = CurrentCallbackContext();
    const SETUP_VARIABLE_RECORD* variable = FindVariableRecord(context.VariableIndex);
    if (variable == nullptr) {
        return std::nullopt;
    }
    const bool isPlaceholder = (variable->Flags & VARIABLE_FLAG_SCRATCH) ||
                               (context.VariableIndex == VARIABLE_SETUP && variable->HiiHandle != context.HiiHandle);
    if (context.HiiHandle == nullptr || !isPlaceholder) {
        return context.VariableIndex;
    }
    for (uint32_t index = 0; index < GetVariableCount(); ++index) {
        if (gVariableTable[index]->HiiHandle == context.HiiHandle && IsBufferVarStore(*gVariableTable[index])) {
            return index;
        }
    }
    return std::nullopt;
}

EFI_STATUS ExtractBrowserData(ByteSpan value, size_t& resultsSize, char16_t* results) {
    ConfigText blocks;
    blocks.AppendBlock(value);
    if (blocks.Failed()) {
        return EFI_OUT_OF_RESOURCES;
    }
    const std::u16string_view text = blocks.View().substr(1); // without the "&" that would follow a header
    const size_t capacity = std::exchange(resultsSize, (text.size() + 1) * sizeof(char16_t));
    if (capacity < resultsSize) {
        return EFI_BUFFER_TOO_SMALL;
    }
    CopyText(std::span(results, text.size() + 1), text);
    return EFI_SUCCESS;
}

EFI_STATUS StoreBrowserData(uint32_t variableIndex, PoolBytes& value, std::u16string_view blocks) {
    if (const EFI_STATUS status = ApplyConfigBlocks(blocks, value); EFI_ERROR(status)) {
        return status;
    }
    if (variableIndex == VARIABLE_LEGACY_DEV_ORDER && gSelectedLegacyOption && !GetSelectedLegacyOptionNumber()) {
        return EFI_SUCCESS;
    }
    if (!IsOrderVariable(variableIndex)) {
        return SetCachedValue(variableIndex, 0, value.size(), value.data());
    }
    // SetCachedValue would take a whole order for the choice of one slot.
    gValueChanged = true;
    return WriteValueInCache(gCurrentValueCache, variableIndex, 0, value.size(), value.data());
}

} // namespace

EFI_STATUS EFIAPI BrowserCallback(EFI_FORM_BROWSER2_PROTOCOL*, size_t* resultsSize, char16_t* results, BOOLEAN retrieve,
                                  const EFI_GUID* variableGuid, const char16_t* variableName) {
    if (!gInCallback && !gInHiiCall) {
        return EFI_UNSUPPORTED;
    }
    if (resultsSize == nullptr || (results == nullptr && *resultsSize != 0)) {
        return EFI_INVALID_PARAMETER;
    }
    if (variableGuid != nullptr && variableName == nullptr) {
        return EFI_NOT_FOUND;
    }
    const auto index = variableGuid ? FindNamedVariable(*variableGuid, variableName) : FindContextVariable();
    if (!index) {
        return variableGuid != nullptr ? EFI_NOT_FOUND : EFI_SUCCESS;
    }

    const SETUP_VARIABLE_RECORD& variable = *gVariableTable[*index];
    if (variable.Flags & VARIABLE_FLAG_EFI_VARSTORE) {
        return EFI_INVALID_PARAMETER;
    }
    if (*index >= gCurrentValueCache.size() || gCurrentValueCache[*index].empty()) {
        return EFI_SUCCESS;
    }
    if (variable.Flags & VARIABLE_FLAG_NAME_VALUE) {
        return EFI_UNSUPPORTED;
    }

    // The cache holds only the start of a variable that has never been stored.
    PoolBytes value = GetCachedVariableCopy(*index);
    const size_t size = IsOrderVariable(*index) ? value.size() : std::max<size_t>(value.size(), variable.Size);
    if (value.empty() || !value.Resize(size)) {
        return EFI_OUT_OF_RESOURCES;
    }
    return retrieve ? ExtractBrowserData(value, *resultsSize, results)
                    : StoreBrowserData(*index, value, TextView(results));
}
