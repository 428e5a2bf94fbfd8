#include "forms/text/controls/password_control.h"

#include <algorithm>

#include "core/hooks/hooks.h"
#include "core/security/drive_passwords.h"
#include "core/security/passwords.h"
#include "core/strings/hii_strings.h"
#include "core/text/text_conversions.h"
#include "core/variables/value_cache.h"
#include "core/variables/variable_indexes.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/control_values.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/text/engine_messages.h"
#include "forms/text/popups/popup_edit_object.h"
#include "resources/strings/text_mode.h"

namespace {

bool Require(bool condition, EngineMessage otherwise) {
    if (!condition) {
        ShowEngineMessageBox(otherwise, POST_MSGBOX_OK);
    }
    return condition;
}

} // namespace

EFI_STATUS PasswordControl::HandleAction(ActionObject& action) {
    if (HasFlag(CONTROL_FLAG_READ_ONLY) || CodeFor(action) != ACTION_SELECT) {
        return EFI_UNSUPPORTED;
    }
    ChangePassword();
    return EFI_SUCCESS;
}

bool PasswordControl::IsDrivePassword() const {
    return m_record.VariableIndex == VARIABLE_DRIVE_SECURITY;
}

size_t PasswordControl::ValueSize() const {
    return GetValueWidth(m_record.Opcode);
}

void PasswordControl::ChangePassword() {
    const bool hasPassword = IsDrivePassword()
                                 ? !EFI_ERROR(UnlockHddFromControl(m_record, nullptr, HddUnlockMode::Query))
                                 : IsStringControlValueSet(m_record);
    EditBuffer password;
    if ((!hasPassword || AskCurrentPassword()) && AskNewPassword(hasPassword, password)) {
        StorePassword(password);
    }
}

bool PasswordControl::PromptPassword(EFI_STRING_ID title, EditBuffer& text) const {
    if (!text.Allocate(GetMaximumValue(m_record.Opcode)) ||
        EFI_ERROR(PopupEditObject::Run(GetEngineString(title), text, EditMode::Masked))) {
        return false;
    }
    if (IsEncodedPasswordControl(m_record)) {
        UpcaseStringN(text.Data(), text.MaxLength());
    }
    return true;
}

bool PasswordControl::AskCurrentPassword() const {
    EditBuffer typed;
    return PromptPassword(STRING_ENTER_CURRENT_PASSWORD, typed) &&
           Require(CheckCurrentPassword(typed), ENGINE_MESSAGE_INVALID_PASSWORD);
}

// Encodes the typed text in place.
bool PasswordControl::CheckCurrentPassword(const EditBuffer& typed) const {
    if (IsDrivePassword()) {
        return !EFI_ERROR(UnlockHddFromControl(m_record, typed.Data(), HddUnlockMode::Unlock));
    }
    if (IsEncodedPasswordControl(m_record)) {
        RunHookWithArgs(HOOK_ENCODE_PASSWORD, EncodePassword, typed.Data(), ValueSize());
    }
    EditBuffer stored;
    return stored.Allocate(typed.MaxLength()) &&
           !EFI_ERROR(
               GetCachedValue(m_record.VariableIndex, GetVarStoreOffset(m_record), ValueSize(), stored.Data())) &&
           std::equal(typed.Data(), typed.Data() + typed.MaxLength(), stored.Data());
}

bool PasswordControl::AskNewPassword(bool hasPassword, EditBuffer& password) const {
    while (PromptPassword(STRING_CREATE_NEW_PASSWORD, password)) {
        const size_t length = password.Text().size();
        if (length > 0 || !hasPassword || IsDrivePassword()) {
            return Require(length == 0 || length >= GetMinimumValue(m_record.Opcode), ENGINE_MESSAGE_INVALID_RANGE) &&
                   ConfirmPassword(password);
        }
        if (ShowEngineMessageBox(ENGINE_MESSAGE_CLEAR_PASSWORD, POST_MSGBOX_YES_NO) == POST_MSGBOX_FIRST_BUTTON) {
            return true;
        }
    }
    return false;
}

bool PasswordControl::ConfirmPassword(const EditBuffer& password) const {
    EditBuffer confirmation;
    return PromptPassword(STRING_CONFIRM_NEW_PASSWORD, confirmation) &&
           Require(confirmation.Text() == password.Text(), ENGINE_MESSAGE_INVALID_PASSWORD);
}

void PasswordControl::StorePassword(const EditBuffer& password) {
    SaveStringBeforeCallback(&m_record, password.Text());
    SaveValueBeforeCallback(&m_record);
    Report({.variableIndex = m_record.VariableIndex,
            .offset = GetVarStoreOffset(m_record),
            .width = ValueSize(),
            .value = password.Data()});
    RefreshHddSecurityVariable();
    if (HasFlag(CONTROL_FLAG_CALLBACK)) {
        InvokeQuestionCallback(m_record, m_record.QuestionId, CALLBACK_ACTION_CHANGE);
    }
}
