#pragma once

#include "gui/view/view.h"

// Stacks the label and the child nodes of a tree node, all indented by one step.
class CTreeLayout final : public CLayoutManager {
public:
    static constexpr int32_t INDENT = 20;

    void Layout(CView& view) override;

    void SetMarginX(int32_t margin) { m_margin.x = margin; }
    void SetMarginY(int32_t margin) { m_margin.y = margin; }
    void SetSpacingX(int32_t) {} // a column has no use for it
    void SetSpacingY(int32_t spacing) { m_spacing = spacing; }

    // The visible children with both margins; -1 before the first layout.
    int32_t GetContentHeight() const { return m_contentHeight; }

private:
    Point m_margin;
    int32_t m_spacing = 0;
    int32_t m_contentHeight = -1;
};
