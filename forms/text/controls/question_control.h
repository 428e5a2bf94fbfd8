#pragma once

#include "forms/text/browser/frame_layout.h"
#include "forms/text/control_base.h"

// Set by PatchTextControlMethods.
extern bool gControlsAdaptedToGraphics;

// A control with its prompt on the left and its value in the value column.
class QuestionControl : public ControlBase {
public:
    QuestionControl() { SetAttributes(m_colors.valueForeground, m_colors.valueBackground); }

    size_t GetControlHeight() override;

protected:
    // The lines of the wrapped prompt, which every question's height counts.
    size_t PromptHeight() const;
    size_t PromptColumns() const;
    size_t ValueColumn() const { return m_left + m_valueOffset; }
    size_t ValueColumns() const;

    // `status` is the control's DrawStatus.
    void DrawPrompt(EFI_STATUS status) const;
    uint8_t ValueAttribute(EFI_STATUS status, bool highlighted) const;

    // Reads the value from storage again whenever the refresh interval is over and the user is not editing.
    EFI_STATUS RefreshOnTimer();

    bool IsReadOnly() const { return HasFlag(CONTROL_FLAG_READ_ONLY); }
    EFI_STATUS ReadValue(void* value, size_t width) const;

    // Hands the value to the control's callback, which stores it.
    void ReportValue(const void* value, size_t width);

    // The same, and then tells the question's driver, which may refuse it. Answers the driver's status.
    EFI_STATUS ChangeValue(const void* value, size_t width);
    EFI_STATUS NotifyDriverOfChange() const;

private:
    size_t m_valueOffset = gValueColumn;
};
