// The current values as controls read and write them.

#include "core/boot/legacy_order.h"
#include "core/hooks/hooks.h"
#include "core/post/languages.h"
#include "core/variables/value_cache.h"
#include "forms/controls/load_option_edits.h"
#include "forms/text/text_browser.h"
#include "platform/bytes.h"
#include "platform/text.h"

namespace {

// The engine's own counters and selectors: storing into one is no change of a setting.
bool IsBookkeepingVariable(uint32_t index) {
    constexpr std::pair<uint32_t, uint32_t> RANGES[] = {{4, 4}, {9, 15}, {17, 20}, {22, 22}, {24, 30}};
    return std::any_of(std::begin(RANGES), std::end(RANGES),
                       [index](const auto& range) { return index >= range.first && index <= range.second; });
}

// A language that the table does not list leaves `value` as it was read.
void LanguageValueToIndex(MutableByteSpan value) {
    const ByteSpan cached =
        VARIABLE_LANGUAGE < gCurrentValueCache.size() ? gCurrentValueCache[VARIABLE_LANGUAGE] : ByteSpan();
    const std::string_view code = BoundedText(std::span(reinterpret_cast<const char*>(cached.data()), cached.size()));
    for (size_t index = 0; index < Languages().size(); ++index) {
        if (code.empty() || code == Languages()[index].asciiCode) {
            StoreLittleEndian(value, index);
            return;
        }
    }
}

EFI_STATUS LanguageIndexToValue(uint16_t index, PoolBytes& value) {
    if (index >= Languages().size())
        return EFI_INVALID_PARAMETER;
    const char* code = Languages()[index].asciiCode;
    return value.Assign(BytesOfElements(std::span(code, TextView(code).size() + 1))) ? EFI_SUCCESS
                                                                                     : EFI_OUT_OF_RESOURCES;
}

// The whole new value of a variable that is stored in another form than its controls edit. EFI_UNSUPPORTED for all
// other variables.
EFI_STATUS ControlValueToStorage(uint32_t variableIndex, uint32_t offset, ByteSpan controlValue, PoolBytes& converted) {
    const auto choice = static_cast<uint16_t>(LoadLittleEndian(controlValue));
    switch (variableIndex) {
    case VARIABLE_LANGUAGE:
        return LanguageIndexToValue(choice, converted);
    case VARIABLE_BOOT_ORDER:
        return ApplyBootOrderEdit(choice, offset, converted);
    case VARIABLE_DRIVER_ORDER:
        return ApplyDriverOrderEdit(choice, offset, converted);
    case VARIABLE_LEGACY_DEV_ORDER:
        return UpdateBbsOrderEntry(choice, offset, converted);
    default:
        return EFI_UNSUPPORTED;
    }
}

} // namespace

EFI_STATUS GetCachedValue(uint32_t variableIndex, uint32_t offset, size_t size, void* buffer, ValueSource source) {
    const bool useDefaults = source == ValueSource::Defaults || gCurrentValueCache.empty();
    const EFI_STATUS status =
        ReadValueInCache(useDefaults ? gStdDefaultsCache : gCurrentValueCache, variableIndex, offset, size, buffer);
    if (!EFI_ERROR(status) && variableIndex == VARIABLE_LANGUAGE)
        LanguageValueToIndex({static_cast<uint8_t*>(buffer), size});
    return status;
}

EFI_STATUS SetCachedValueQuiet(uint32_t variableIndex, uint32_t offset, size_t size, const void* buffer) {
    if (buffer == nullptr || size == 0)
        return EFI_INVALID_PARAMETER;
    PoolBytes converted;
    EFI_STATUS status =
        ControlValueToStorage(variableIndex, offset, {static_cast<const uint8_t*>(buffer), size}, converted);
    if (status == EFI_UNSUPPORTED)
        return WriteValueInCache(gCurrentValueCache, variableIndex, offset, size, buffer);
    if (!EFI_ERROR(status))
        status = WriteValueInCache(gCurrentValueCache, variableIndex, 0, converted.size(), converted.data());
    if (!EFI_ERROR(status) && variableIndex == VARIABLE_LANGUAGE)
        gCurrentValueCache[VARIABLE_LANGUAGE].Truncate(converted.size());
    return status;
}

EFI_STATUS SetCachedValue(uint32_t variableIndex, uint32_t offset, size_t size, const void* buffer) {
    EFI_STATUS status = SetCachedValueQuiet(variableIndex, offset, size, buffer);
    if (EFI_ERROR(status))
        return status;
    if (variableIndex == VARIABLE_LANGUAGE) {
        RequestTextBrowserRedraw();
        status = WriteVariableByIndex(VARIABLE_LANGUAGE, gCurrentValueCache[VARIABLE_LANGUAGE]);
    }
    if (!IsBookkeepingVariable(variableIndex)) {
        RunHook(HOOK_VARIABLE_CHANGED);
        gValueChanged = true;
    }
    return status;
}
