#pragma once

#include "core/text/text_drawing.h"
#include "forms/text/control_base.h"

// Static text of any number of lines: a subtitle, the body of a message box, a page's title, help or legend.
class MemoControl : public ControlBase {
public:
    MemoControl() { m_background = m_colors.pageBackground; }

    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(ActionObject& action) override;
    EFI_STATUS SetFocus(bool) override { return EFI_UNSUPPORTED; }
    size_t GetControlHeight() override;

    void SetText(EFI_HII_HANDLE strings, EFI_STRING_ID id);
    void SetJustification(TextAlignment justification) { m_justification = justification; }

    // Lets the help keys scroll a text that has more lines than the memo has rows.
    void EnableScrolling() { m_scrolls = true; }

private:
    TextAlignment m_justification = TEXT_ALIGN_LEFT;
    bool m_scrolls = false;
    size_t m_scrollOffset = 0;
};
