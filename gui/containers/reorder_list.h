#pragma once

#include "gui/containers/reorder_layout.h"
#include "gui/containers/scrolling_widget.h"

// Stacks the items of a `CReorderList` and keeps a dragged one in that line.
class CReorderListHelper final : public CReorderLayout {
public:
    CReorderListHelper() : CReorderLayout(X_AXIS) {}

    void Configure(Axis axis, int32_t start, int32_t spacing);
    // The length of the line with `start` at both ends.
    int32_t GetExtent() const { return m_extent; }

private:
    void PlaceItems(CView& view) override;
    Point Constrain(const CView& view, const CView& item, Point home) const override;

    int32_t m_start = 0;
    int32_t m_spacing = 0;
    int32_t m_extent = 0;
};

// A scrolling list whose items the user drags into a new order. Each release reports WIDGET_EVENT_CLICK with the 16-bit
// identifiers (the view ids) of the visible items in their order.
class CReorderList final : public CScrollingWidget {
public:
    static constexpr size_t MAX_REPORTED_ITEMS = 10;

    explicit CReorderList(CView& parent);

    // Lays the items out and scrolls back to the first.
    void ResetScroll();

    void ApplyProperties(PropertyList properties) override;
    // The value is one 16-bit identifier for each item, in the order in which they now stand. Whatever has no item
    // (a hidden boot option, say) must be left out.
    void SetValue(TypedValue value) override;
    void OnMouseUp(const MouseEvent& event) override;
    bool HandleKey(uint32_t action) override;
    void OnMessage(GuiMessage message) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    Axis GetAxis() const { return {GetContainerParameters().orientation == ORIENTATION_VERTICAL}; }
    bool HasOrientation() const;
    void FitPane();
    void MoveFocus(Direction direction);

    CReorderListHelper& m_helper;
};
