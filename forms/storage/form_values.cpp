#include "forms/storage/form_values.h"

#include "core/variables/value_cache.h"
#include "forms/controls/control_values.h"
#include "forms/formsets/setup_tables.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/ifr/options.h"
#include "forms/storage/first_failure.h"
#include "platform/bytes.h"
#include "platform/variables.h"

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

// A UEFI variable that a save would create, since nothing is stored under its name yet.
bool IsUnstoredDirectVariable(uint32_t index) {
    const SETUP_VARIABLE_RECORD& variable = *gVariableTable[index];
    return IsDirectVariable(index, variable) && IsVariableMissing(variable.Name, variable.Guid);
}

EFI_STATUS ApplyQuestion(const SETUP_CONTROL_RECORD& control) {
    const uint32_t index = control.VariableIndex;
    if (gVariableTable[index]->Flags & VARIABLE_FLAG_NEVER_WRITTEN) {
        return EFI_SUCCESS;
    }
    PoolBytes value = ReadSavedValue(index);
    // A save would create the variable from what is edited in it, so the commit creates it too, with zeros in place
    // of the edits of other forms.
    if (value.empty() && IsUnstoredDirectVariable(index)) {
        if (gCurrentValueCache[index].empty()) {
            return EFI_SUCCESS;
        }
        if (!value.Resize(gCurrentValueCache[index].size())) {
            return EFI_OUT_OF_RESOURCES;
        }
    }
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

// Before its first edit the cache held nothing for a variable without a stored value or defaults, and every question
// of it showed zero. The question's bytes go back to that; an entry that holds nothing but zeros is emptied again, so
// that a save does not store, or try to store, what every form shows without it.
void ForgetQuestion(const SETUP_CONTROL_RECORD& control) {
    VALUE_CACHE_ENTRY& entry = gCurrentValueCache[control.VariableIndex];
    const MutableByteSpan bytes =
        MutableByteSpan(entry).subspan(std::min<size_t>(GetVarStoreOffset(control), entry.size()));
    const MutableByteSpan question = bytes.first(std::min(GetQuestionStorageSize(control), bytes.size()));
    std::fill(question.begin(), question.end(), 0);
    if (std::all_of(entry.begin(), entry.end(), [](uint8_t byte) { return byte == 0; })) {
        entry.Reset();
    }
}

EFI_STATUS DiscardQuestion(const SETUP_CONTROL_RECORD& control) {
    const PoolBytes value = ReadSavedValue(control.VariableIndex);
    if (value.empty()) {
        ForgetQuestion(control);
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
