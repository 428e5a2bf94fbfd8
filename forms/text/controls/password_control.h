#pragma once

#include "forms/text/controls/prompt_controls.h"
#include "forms/text/edit_buffer.h"

// A PASSWORD question. Enter asks for the current password, the new one and its confirmation.
class PasswordControl : public PromptControl {
public:
    EFI_STATUS HandleAction(ActionObject& action) override;

private:
    bool IsDrivePassword() const;
    size_t ValueSize() const;

    // Each of these answers false when the dialogue ends there; the user has then been told why.
    bool PromptPassword(EFI_STRING_ID title, EditBuffer& text) const;
    bool AskCurrentPassword() const;
    bool AskNewPassword(bool hasPassword, EditBuffer& password) const;
    bool ConfirmPassword(const EditBuffer& password) const;

    bool CheckCurrentPassword(const EditBuffer& typed) const;
    void ChangePassword();
    void StorePassword(const EditBuffer& password);
};
