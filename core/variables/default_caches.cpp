#include "core/variables/default_caches.h"

#include "core/hooks/hooks.h"
#include "core/setup_data/setup_data.h"
#include "core/variables/default_orders.h"
#include "forms/ifr/ifr_fields.h"
#include "platform/bytes.h"
#include "platform/protocols/engine_setup_variable.h"
#include "platform/variables.h"

PoolBytes gEntryLanguageValue;

namespace {

constexpr size_t PASSWORDS_SIZE = offsetof(ENGINE_SETUP_VARIABLE, QuietBootMode);

// The controls of the language and the orders edit something else than what their variables hold.
bool HasFormDefault(const SETUP_CONTROL_RECORD& control) {
    return control.Width != 0 && control.Opcode != nullptr && control.VariableIndex != VARIABLE_LANGUAGE &&
           control.VariableIndex != VARIABLE_BOOT_ORDER && control.VariableIndex != VARIABLE_LEGACY_DEV_ORDER;
}

void WriteControlDefault(ValueCache& cache, const SETUP_CONTROL_RECORD& control, ByteSpan value) {
    WriteValueInCache(cache, control.VariableIndex, GetVarStoreOffset(control), value.size(), value.data());
}

void LoadDefaultStore(const char16_t* name, ValueCache& cache) {
    PoolBytes image;
    if (EFI_ERROR(ReadVariable(name, DEFAULTS_VARIABLE_GUID, image)))
        return;
    const NVAR_STORE_CONTEXT store = InitNvarStore(image);
    for (uint32_t index = 0; index < cache.size(); ++index)
        LoadDefaultFromStoreImage(index, store, cache[index]);
}

} // namespace

EFI_STATUS InitializeDefaultValueCaches() {
    if (const EFI_STATUS status = BuildDefaultValueCaches(); EFI_ERROR(status))
        return status;
    gEntryLanguageValue = ReadVariableByIndex(VARIABLE_LANGUAGE);
    LoadDefaultOrders();
    RunHook(HOOK_AFTER_DEFAULT_BOOT_ORDERS);
    return EFI_SUCCESS;
}

EFI_STATUS BuildDefaultValueCaches() {
    gStdDefaultsCache.Reset();
    gMfgDefaultsCache.Reset();
    if (!gStdDefaultsCache.Resize(GetVariableCount()) || !gMfgDefaultsCache.Resize(GetVariableCount()))
        return EFI_OUT_OF_RESOURCES;

    for (uint32_t index = 0; index < gStdDefaultsCache.size(); ++index)
        SetDefaultsOfVariable(index, ReadVariableByIndex(index));
    for (const SETUP_PAGE_RECORD* page : gPageTable) {
        if (page->HiiHandle != nullptr)
            LoadPageControlDefaults(*page);
    }
    LoadDefaultStore(u"StdDefaults", gStdDefaultsCache);
    LoadDefaultStore(u"MfgDefaults", gMfgDefaultsCache);
    return EFI_SUCCESS;
}

void SetDefaultsOfVariable(uint32_t variableIndex, std::span<const uint8_t> value) {
    for (ValueCache* cache : {&gStdDefaultsCache, &gMfgDefaultsCache}) {
        if (variableIndex < cache->size() && !(*cache)[variableIndex].Assign(value))
            (*cache)[variableIndex].Reset();
    }
}

void LoadDefaultFromStoreImage(uint32_t variableIndex, const NVAR_STORE_CONTEXT& store, VALUE_CACHE_ENTRY& entry) {
    const SETUP_VARIABLE_RECORD* variable = FindVariableRecord(variableIndex);
    const auto value = variable != nullptr ? FindNvarData(variable->Name, variable->Guid, store) : std::nullopt;
    const size_t protectedSize = variableIndex == VARIABLE_ENGINE_SETUP ? PASSWORDS_SIZE : 0;
    if (!value || value->size() <= protectedSize)
        return;
    if (entry.size() >= value->size() || entry.Resize(value->size()))
        CopyBytes(MutableByteSpan(entry).subspan(protectedSize), value->subspan(protectedSize));
}

void LoadPageControlDefaults(const SETUP_PAGE_RECORD& page) {
    for (const SETUP_CONTROL_RECORD* control : page.Controls) {
        if (!HasFormDefault(*control))
            continue;
        WriteControlDefault(gMfgDefaultsCache, *control, control->MfgDefault());
        WriteControlDefault(gStdDefaultsCache, *control, control->StdDefault());
    }
}
