#pragma once

#include "forms/text/controls/question_control.h"
#include "forms/text/edit_buffer.h"

// A question whose value is overtyped in place. The first character typed replaces the whole text.
class EditControl : public QuestionControl {
public:
    EFI_STATUS Initialize(const SETUP_CONTROL_RECORD& record) override;
    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(ActionObject& action) override;
    EFI_STATUS SetFocus(bool focused) override;

protected:
    // Puts the text back as it was before the first change.
    void CancelEditing();

    EditBuffer m_text;

private:
    void BeginEditing();
};
