#pragma once

#include "gui/text/text_element.h"

// The desktop's one hint box, hidden at first. Whoever uses it places the view, sets its width, shows and raises it,
// and then sets the text, which decides the height.
class CTooltip final : public CUIObject {
public:
    explicit CTooltip(CView& parent);

    void SetText(std::u16string_view text);
    std::u16string_view GetText() const { return m_text.GetText(); }

    void OnXChanged() override;
    void OnYChanged() override;
    void OnWidthChanged() override;

private:
    CTextElement& m_text;
};
