#include "forms/controls/control_values.h"

#include "core/setup_data/setup_data.h"
#include "core/variables/exchanged_values.h"
#include "core/variables/value_cache.h"
#include "forms/controls/callbacks.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/ifr/options.h"
#include "forms/storage/config_strings.h"
#include "platform/bytes.h"

namespace {

struct IndexRange {
    uint32_t first;
    uint32_t last;
};
constexpr IndexRange DIRECT_VARIABLE_RANGES[] = {{1, 15}, {22, 25}, {47, 54}};

constexpr uint16_t NO_VARSTORE_OFFSET = 0xFFFF;

// Empty when storage does not hold these bytes.
PoolBytes ReadStoredBytes(uint32_t variableIndex, size_t offset, size_t size) {
    const SETUP_VARIABLE_RECORD& variable = *gVariableTable[variableIndex];
    PoolBytes bytes;
    if (IsDirectVariable(variableIndex, variable)) {
        const PoolBytes whole = ReadVariableByIndex(variableIndex);
        if (!FitsWithin(offset, size, whole.size()) || !bytes.Assign(ByteSpan(whole).subspan(offset, size))) {
            return {};
        }
    } else if (!(variable.Flags & VARIABLE_FLAG_SCRATCH) && FitsWithin(offset, size, variable.Size) &&
               !EFI_ERROR(ReadVariableThroughHii(variable, offset, size, bytes))) {
        NoteExchangedPart(variableIndex, offset, bytes);
    }
    return bytes;
}

} // namespace

bool IsDirectVariable(uint32_t variableIndex, const SETUP_VARIABLE_RECORD& variable) {
    if (variable.Flags & VARIABLE_FLAG_EFI_VARSTORE) {
        return true;
    }
    // Only the build assigns indexes on purpose; a varstore found at run time takes whichever comes next.
    const auto holdsIndex = [&](IndexRange range) {
        return variableIndex >= range.first && variableIndex <= range.last;
    };
    return variableIndex < gImageVariables.size() &&
           std::any_of(std::begin(DIRECT_VARIABLE_RANGES), std::end(DIRECT_VARIABLE_RANGES), holdsIndex);
}

bool IsOrderVariable(uint32_t variableIndex) {
    return variableIndex == VARIABLE_BOOT_ORDER || variableIndex == VARIABLE_DRIVER_ORDER ||
           variableIndex == VARIABLE_LEGACY_DEV_ORDER;
}

bool IsEncodedPasswordControl(const SETUP_CONTROL_RECORD& control) {
    return control.VariableIndex == VARIABLE_ENGINE_SETUP || control.VariableIndex == VARIABLE_DRIVE_SECURITY;
}

uint16_t GetControlValueWidth(const SETUP_CONTROL_RECORD& control) {
    switch (control.Type) {
    case CONTROL_TYPE_TEXT:
        return sizeof(EFI_STRING_ID);
    case CONTROL_TYPE_DATE:
        return sizeof(EFI_HII_DATE);
    case CONTROL_TYPE_TIME:
        return sizeof(EFI_HII_TIME);
    case CONTROL_TYPE_ORDERED_LIST:
        return ReadOpcode<EFI_IFR_ORDERED_LIST>(control.Opcode).MaxContainers;
    default:
        return GetValueWidth(control.Opcode);
    }
}

bool HasValueStorage(const SETUP_CONTROL_RECORD& control) {
    const SETUP_VARIABLE_RECORD* variable = FindVariableRecord(control.VariableIndex);
    if (variable == nullptr || GetQuestionStorageSize(control) == 0 ||
        GetDateTimeStorage(control.Opcode) != EFI_IFR_STORAGE_NORMAL) {
        return false;
    }
    return GetVarStoreOffset(control) != NO_VARSTORE_OFFSET;
}

EFI_STATUS RefreshControlFromStorage(const SETUP_CONTROL_RECORD& control) {
    if (!HasValueStorage(control)) {
        return control.Type == CONTROL_TYPE_TEXT ? EFI_UNSUPPORTED : EFI_SUCCESS;
    }
    const uint16_t offset = GetVarStoreOffset(control);
    const size_t size = GetQuestionStorageSize(control);
    const PoolBytes stored = ReadStoredBytes(control.VariableIndex, offset, size);
    PoolBytes cached;
    if (stored.empty()) {
        return EFI_SUCCESS;
    }
    if (!cached.Resize(size)) {
        return EFI_OUT_OF_RESOURCES;
    }
    ReadValueInCache(gCurrentValueCache, control.VariableIndex, offset, size, cached.data());
    if (!std::equal(stored.begin(), stored.end(), cached.begin())) {
        return WriteValueInCache(gCurrentValueCache, control.VariableIndex, offset, size, stored.data());
    }
    if (control.Flags & CONTROL_FLAG_CALLBACK) {
        InvokeQuestionCallback(control, control.QuestionId, CALLBACK_ACTION_RETRIEVE);
    }
    return EFI_SUCCESS;
}

std::optional<uint32_t> FindControlByQuestionId(uint32_t pageIndex, uint16_t questionId) {
    const SETUP_PAGE_RECORD* page = FindPageRecord(pageIndex);
    for (uint32_t i = 0; page != nullptr && i < page->Controls.size(); ++i) {
        if (page->Controls[i]->QuestionId == questionId && IsQuestion(page->Controls[i]->Opcode)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<uint32_t> FindVariableByVarStoreId(uint16_t varStoreId, const SETUP_CONTROL_RECORD& control) {
    for (uint32_t index = 0; index < GetVariableCount(); ++index) {
        if (gVariableTable[index]->HiiHandle == control.HiiHandle && gVariableTable[index]->VarStoreId == varStoreId) {
            return index;
        }
    }
    return std::nullopt;
}
