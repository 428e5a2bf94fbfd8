#pragma once

#include "gui/widgets/text_widget.h"

// Shows its value as text and reports WIDGET_EVENT_LABEL_CLICK.
class CTextLabel : public CTextWidget {
public:
    explicit CTextLabel(CView& parent);

    void ApplyProperties(PropertyList properties) override;
    // An empty text leaves the old one standing, but collapses a label that sizes itself.
    void SetValue(TypedValue value) override;
    void UpdateLook() override;
    void OnClick(const MouseEvent& event) override;

private:
    void ShowText(std::u16string_view text);

    int32_t m_minimumHeight = 0;
    bool m_empty = true;
};
