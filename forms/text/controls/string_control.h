#pragma once

#include "forms/text/controls/question_control.h"
#include "forms/text/edit_buffer.h"

// A STRING question. Enter edits it in a popup.
class StringControl : public QuestionControl {
public:
    EFI_STATUS Initialize(const SETUP_CONTROL_RECORD& record) override;
    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(ActionObject& action) override;
    size_t GetControlHeight() override;

private:
    size_t ValueSize() const { return m_value.MaxLength() * sizeof(char16_t); }
    void LoadValue();
    EFI_STATUS EditStringInPopup();

    EditBuffer m_value;
};
