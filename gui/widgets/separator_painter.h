#pragma once

#include "gui/view/view.h"

enum class LineStyle : uint32_t {
    Hairline = 0, // along the bottom or right edge; the others fill the view
    Solid = 1,
    BrightRight = 4,
    BrightLeft = 5,
    BrightMiddle = 6,
};

// Draws a rule in its view's ForeColor.
class CSeparatorPainter final : public CUIObject {
public:
    CSeparatorPainter(CView& parent, LineStyle style, bool vertical = false);

    void OnPaint(SkCanvas& canvas) override;

private:
    LineStyle m_style;
    bool m_vertical;
};
