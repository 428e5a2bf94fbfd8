#pragma once

#include "gui/base/geometry.h"
#include "gui/view/layout_manager.h"

#include <span>

// Packs the children like words on a page. Children that are excluded from layout stay put and are flowed around.
class CBoxLayout : public CLayoutManager {
public:
    // Any direction mode but this one fills from the top left corner.
    static constexpr int32_t FROM_BOTTOM_RIGHT = 3;

    void Layout(CView& view) override;

    void SetMarginX(int32_t margin) { m_margin.x = margin; }
    void SetMarginY(int32_t margin) { m_margin.y = margin; }
    void SetSpacingX(int32_t spacing) { m_spacing.x = spacing; }
    void SetSpacingY(int32_t spacing) { m_spacing.y = spacing; }
    void SetDirectionMode(int32_t mode) { m_directionMode = mode; }

    // Height of the leading run of visible children plus both margins; -1 before the first layout.
    int32_t GetContentHeight() const { return m_contentHeight; }

private:
    Point FindPlaceFromTopLeft(const CView& view, const CView& child, std::span<const Rect> obstacles) const;
    Point FindPlaceFromBottomRight(const CView& view, const CView& child, std::span<const Rect> obstacles) const;
    int32_t MeasureContentHeight(const CView& view) const;

    Point m_margin;
    Point m_spacing;
    int32_t m_directionMode = 0;
    int32_t m_contentHeight = -1;
};
