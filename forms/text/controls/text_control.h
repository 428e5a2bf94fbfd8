#pragma once

#include "forms/text/controls/question_control.h"

// A TEXT statement. Its second text stands where a question has its value.
class TextControl : public QuestionControl {
public:
    TextControl() { SetAttributes(TEXT_DARK_GRAY, m_colors.pageBackground); }

    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(ActionObject& action) override;
    EFI_STATUS SetFocus(bool) override { return EFI_UNSUPPORTED; }
    size_t GetControlHeight() override;

private:
    PoolString GetSecondText() const;
};
