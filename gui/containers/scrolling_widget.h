#pragma once

#include "gui/containers/axis.h"
#include "gui/containers/focus_search.h"
#include "gui/containers/scroll_bar.h"
#include "gui/widget_base/widget.h"

// A widget whose children stand in a pane that scrolls inside the inner view, the viewport.
class CScrollingWidget : public CWidget {
public:
    CScrollBar& GetScrollBar() const { return m_scrollBar; }

    CView* GetContentView() override { return &m_pane; }
    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    CScrollingWidget(CView& parent, DragAxis axis);

    // The edge of the viewport that a move in this direction runs into.
    static ScrollEdge EdgeOf(Direction direction);

    bool LiesBeyond(const CView& child, Axis axis, ScrollEdge edge) const;
    // Scrolls smoothly until the child stands `margin` inside that edge.
    void ScrollToEdge(const CView& child, Axis axis, ScrollEdge edge, int32_t margin);
    // The same, but only for a child of the pane that lies beyond the edge.
    void Reveal(const CView& child, Axis axis, ScrollEdge edge, int32_t margin);
    // Brings a child in at once through the top or the bottom, whichever it lies beyond.
    void RevealNow(const CView& child, int32_t margin);

    // Home and End: focuses the first or last enabled view of the whole focus order and scrolls to it.
    bool FocusEndOfOrder(Direction direction, Axis axis, int32_t margin);

    CScrollBar& m_scrollBar;
    CView& m_pane;
};
