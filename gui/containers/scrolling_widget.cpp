/*
 * Nests a pane in the view of a scroll bar, and that in the inner view, then keeps their sizes in
 * step and scrolls children into sight. Derived widgets choose the axis, edge and margin; the
 * tests here compare screen positions with the viewport before anything moves.
 */
#include "gui/containers/scrolling_widget.h"

#include "gui/app/application.h"

CScrollingWidget::CScrollingWidget(CView& parent, DragAxis axis)
    : CWidget(parent), m_scrollBar(CreateObject<CScrollBar>(GetInnerView(), axis)),
      m_pane(CView::Create(m_scrollBar.GetView())) {
    // The pane is created inside the scroll bar's view, as SetContent requires.
    m_scrollBar.SetContent(m_pane);
}

void CScrollingWidget::OnWidthChanged() {
    CWidget::OnWidthChanged();
    // A pane that sizes itself keeps its width; the scroll bar follows the viewport in either
    // case.
    if (!m_pane.AutoWidth()) {
        m_pane.SetWidth(GetInnerView().Width());
    }
    m_scrollBar.GetView().SetWidth(GetInnerView().Width());
}

void CScrollingWidget::OnHeightChanged() {
    CWidget::OnHeightChanged();
    if (!m_pane.AutoHeight()) {
        m_pane.SetHeight(GetInnerView().Height());
    }
    m_scrollBar.GetView().SetHeight(GetInnerView().Height());
}

ScrollEdge CScrollingWidget::EdgeOf(Direction direction) {
    return direction == Direction::Forward ? ScrollEdge::Trailing : ScrollEdge::Leading;
}

bool CScrollingWidget::LiesBeyond(const CView& child, Axis axis, ScrollEdge edge) const {
    const CView& viewport = GetInnerView();
    // A child flush with the edge does not lie beyond it: in a viewport that ends at 300, an end
    // of 300 passes and 301 does not.
    return edge == ScrollEdge::Leading ? axis.ScreenStart(child) < axis.ScreenStart(viewport)
                                       : axis.ScreenEnd(child) > axis.ScreenEnd(viewport);
}

void CScrollingWidget::ScrollToEdge(const CView& child, Axis axis, ScrollEdge edge, int32_t margin) {
    const ScrollAxis scrollAxis = axis.vertical ? ScrollAxis::Vertical : ScrollAxis::Horizontal;
    ScrollChildIntoView(m_pane, child, GetInnerView(), margin, scrollAxis, edge);
}

void CScrollingWidget::Reveal(const CView& child, Axis axis, ScrollEdge edge, int32_t margin) {
    // FocusEndOfOrder searches the whole focus order, so its target may stand outside this pane.
    if (child.IsDescendantOf(m_pane) && LiesBeyond(child, axis, edge)) {
        ScrollToEdge(child, axis, edge, margin);
    }
}

void CScrollingWidget::RevealNow(const CView& child, int32_t margin) {
    // A child that sticks out at both ends is handled at the bottom, because that edge is tried
    // first.
    for (const ScrollEdge edge : {ScrollEdge::Trailing, ScrollEdge::Leading}) {
        if (LiesBeyond(child, Y_AXIS, edge)) {
            ScrollChildIntoViewNow(m_pane, child, GetInnerView(), margin, edge);
            return;
        }
    }
}

bool CScrollingWidget::FocusEndOfOrder(Direction direction, Axis axis, int32_t margin) {
    const bool toEnd = direction == Direction::Forward;
    const WeakRef<CView> target = FocusNavigate(toEnd ? FocusTarget::LastEnabled : FocusTarget::FirstEnabled);
    if (!target) {
        return false;
    }
    CGuiApplication::GetInstance().SetFocus(target);
    // Home reveals the first child of the pane rather than the focused view, so a heading or
    // disabled item ahead of it comes into sight too.
    if (const CView* shown = toEnd ? target.Get() : m_pane.GetFirstChild()) {
        Reveal(*shown, axis, EdgeOf(direction), margin);
    }
    return true;
}
