#pragma once

#include "gui/text/text_element.h"
#include "gui/widgets/image_view.h"

// A picture with its value, a short white text, written over it.
class CTitledImage final : public CImageView {
public:
    explicit CTitledImage(CView& parent);

    void ApplyProperties(PropertyList properties) override;
    void SetValue(TypedValue value) override;

private:
    static constexpr Point CENTERED = {-1, -1};

    CTextElement& m_title;
    Point m_titlePosition = CENTERED;
};
