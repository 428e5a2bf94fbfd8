// The board's forms while setup shows them: the texts that change, and the values that the user is editing.
// `Variable` is one of the layouts in the generated header board/forms/board_forms.h.
#pragma once

#include <string_view>

#include "platform/bytes.h"
#include "platform/variables.h"

namespace board {

extern EFI_HII_HANDLE gFormsHandle;

// Gives a string of the forms this text in every language.
void SetFormText(EFI_STRING_ID id, std::u16string_view text);
// Gives a string of the forms, in every language, the number in the format that another string has in that language.
void SetFormNumber(EFI_STRING_ID id, EFI_STRING_ID format, uint64_t number);
// The same in the platform's language only, for a text that is set again every few seconds.
void SetPassingFormText(EFI_STRING_ID id, std::u16string_view text);

// The bytes that the running setup edits and a save will store. Empty outside setup.
MutableByteSpan WorkingValue(const char16_t* name, const EFI_GUID& guid);

template <typename Variable>
MutableByteSpan WorkingValue() {
    return WorkingValue(Variable::NAME, Variable::GUID);
}

template <typename Variable>
void SetWorkingValue(const Variable& value) {
    CopyBytes(WorkingValue<Variable>(), AsBytes(value));
}

// The working value, else the stored one, else the default.
template <typename Variable>
Variable CurrentSetting() {
    if (const auto working = ReadAt<Variable>(WorkingValue<Variable>()))
        return *working;
    return ReadVariableAs<Variable>(Variable::NAME, Variable::GUID).value_or(*ReadAt<Variable>(Variable::DEFAULTS));
}

template <typename Variable>
EFI_STATUS StoreSetting(const Variable& value) {
    return WriteVariable(Variable::NAME, Variable::GUID, Variable::ATTRIBUTES, AsBytes(value));
}

} // namespace board
