#pragma once

#include "gui/text/text_element.h"
#include "gui/widgets/look_widget.h"

// A widget that is mainly one text, which fills the inner view unless it sizes itself.
class CTextWidget : public CLookWidget {
public:
    CTextElement& GetTextElement() const { return m_text; }
    CView& GetTextView() const { return m_text.GetView(); }

    void ApplyProperties(PropertyList properties) override;
    CView* GetContentView() override { return &GetTextView(); }
    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    explicit CTextWidget(CView& parent);

    // One line that is cut off where the view ends.
    void KeepTextOnOneLine();

    // Reads PROP_TEXT_X and PROP_TEXT_RIGHT_INSET.
    void ApplyTextInsets(PropertyList properties);

    // Gives the widget the size of a text that sizes itself. `empty` makes that size 0.
    void FitToText(bool empty, int32_t minimumHeight = 0);

private:
    CTextElement& m_text;
};
