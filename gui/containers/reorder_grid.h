#pragma once

#include "gui/containers/reorder_layout.h"
#include "gui/widget_base/widget.h"

// Sets the items of a `CReorderGrid` in rows, like words on a page. Only x decides about a swap.
class CReorderGridLayout final : public CReorderLayout {
public:
    CReorderGridLayout() : CReorderLayout(X_AXIS) {}

    void SetMarginX(int32_t margin) { m_margin.x = margin; }
    void SetMarginY(int32_t margin) { m_margin.y = margin; }
    void SetSpacingX(int32_t spacing) { m_spacing.x = spacing; }
    void SetSpacingY(int32_t spacing) { m_spacing.y = spacing; }

private:
    void PlaceItems(CView& view) override;
    Point Constrain(const CView& view, const CView& item, Point home) const override;

    Point m_margin;
    Point m_spacing;
};

// Items that the user drags into new places. The focus order follows from left to right; nothing is reported.
class CReorderGrid final : public CWidget {
public:
    explicit CReorderGrid(CView& parent);

    void ApplyProperties(PropertyList properties) override;
    CView* GetContentView() override { return &m_content; }
    void OnMouseUp(const MouseEvent& event) override;
    bool HandleKey(uint32_t action) override;
    void OnMessage(GuiMessage message) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    CView& m_content;
    CReorderGridLayout& m_layout;
};
