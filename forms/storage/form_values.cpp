#include "forms/storage/form_values.h"

#include "core/variables/value_cache.h"
#include "forms/controls/control_values.h"
#include "forms/formsets/setup_tables.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/ifr/options.h"
#include "forms/storage/first_failure.h"
#include "platform/bytes.h"

namespace {

// An order makes sense only as a whole, and only a save can store one.
bool HasValueOfItsOwn(const SETUP_CONTROL_RECORD& control) {
    return HasValueStorage(control) && !IsOrderVariable(control.VariableIndex);
}

// Visits the questions of the page and of every page that its REFs lead to, each page once.
EFI_STATUS VisitFormQuestions(uint32_t pageIndex, EFI_STATUS (*visit)(const SETUP_CONTROL_RECORD&)) {
    const SETUP_PAGE_RECORD* first = FindPageInUse(pageIndex);
    if (first == nullptr) {
        return EFI_NOT_FOUND;
    }
    PoolArray<const SETUP_PAGE_RECORD*> forms;
    if (!forms.Reserve(GetPageCount()) || !forms.Append(first)) {
        return EFI_OUT_OF_RESOURCES;
    }
    FirstFailure failure;
    for (size_t i = 0; i < forms.size(); ++i) {
        for (const SETUP_CONTROL_RECORD* control : forms[i]->Controls) {
            const auto* target = control->Type == CONTROL_TYPE_REF ? FindPageInUse(control->TargetPageId) : nullptr;
            if (target != nullptr && std::find(forms.begin(), forms.end(), target) == forms.end()) {
                failure.Note(forms.Append(target) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES);
            } else if (HasValueOfItsOwn(*control)) {
                failure.Note(visit(*control));
            }
        }
    }
    return failure.Status();
}

// A variable that has never been stored stands for its defaults. Empty when neither is known: a driver that cannot
// hand its varstore over gave setup nothing for it either.
PoolBytes ReadSavedValue(uint32_t index) {
    PoolBytes value = ReadVariableByIndex(index);
    if (value.empty() && index < gStdDefaultsCache.size() && !value.Assign(gStdDefaultsCache[index])) {
        return {};
    }
    return value;
}

EFI_STATUS ApplyQuestion(const SETUP_CONTROL_RECORD& control) {
    const uint32_t index = control.VariableIndex;
    if (gVariableTable[index]->Flags & VARIABLE_FLAG_NEVER_WRITTEN) {
        return EFI_SUCCESS;
    }
    PoolBytes value = ReadSavedValue(index);
    const uint16_t offset = GetVarStoreOffset(control);
    const size_t size = GetQuestionStorageSize(control);
    // Without the stored bytes around it the question cannot be written alone.
    if (value.empty()) {
        return EFI_NOT_FOUND;
    }
    if (!FitsWithin(offset, size, value.size())) {
        return EFI_SUCCESS;
    }
    const EFI_STATUS status = ReadValueInCache(gCurrentValueCache, index, offset, size, value.data() + offset);
    // Reloading the cache entry would lose the edits of other forms.
    return EFI_ERROR(status) ? status : WriteVariableBehindCache(index, value);
}

EFI_STATUS DiscardQuestion(const SETUP_CONTROL_RECORD& control) {
    const PoolBytes value = ReadSavedValue(control.VariableIndex);
    // Such a variable had no value in the cache before its first edit, and none can be saved.
    if (value.empty()) {
        gCurrentValueCache[control.VariableIndex].Reset();
        return EFI_SUCCESS;
    }
    const uint16_t offset = GetVarStoreOffset(control);
    const size_t size = GetQuestionStorageSize(control);
    if (!FitsWithin(offset, size, value.size())) {
        return EFI_SUCCESS;
    }
    return WriteValueInCache(gCurrentValueCache, control.VariableIndex, offset, size, value.data() + offset);
}

} // namespace

EFI_STATUS ApplyFormValues(uint32_t pageIndex) {
    return VisitFormQuestions(pageIndex, ApplyQuestion);
}

EFI_STATUS DiscardFormValues(uint32_t pageIndex) {
    return VisitFormQuestions(pageIndex, DiscardQuestion);
}
