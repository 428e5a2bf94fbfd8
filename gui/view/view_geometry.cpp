// Position, size, alignment and layout of a view.

#include "gui/app/compositor.h"
#include "gui/view/surface.h"
#include "gui/view/view.h"

namespace {

// A layout that moves children asks for another pass, which normally finds nothing to do.
constexpr int MAX_LAYOUT_PASSES = 8;

std::optional<int32_t> AlignedPosition(Alignment alignment, int32_t margin, int32_t size, int32_t parentSize) {
    switch (alignment) {
    case ALIGN_START:
        return margin;
    case ALIGN_CENTER:
        return (parentSize - size) / 2;
    case ALIGN_END:
        return parentSize - margin - size;
    default:
        return std::nullopt;
    }
}

// How far a range has to move to lie within bounds. The start wins when it is too long.
int32_t DistanceInto(int32_t start, int32_t end, int32_t lowest, int32_t highest) {
    return start < lowest ? lowest - start : std::min(highest - end, 0);
}

} // namespace

void CView::SetX(int32_t x) {
    MoveTo({x, m_position.y}, VIEW_EVENT_X, &CUIObject::OnXChanged);
}

void CView::SetY(int32_t y) {
    MoveTo({m_position.x, y}, VIEW_EVENT_Y, &CUIObject::OnYChanged);
}

void CView::SetWidth(int32_t width) {
    Resize(m_width, width, VIEW_EVENT_WIDTH, &CUIObject::OnWidthChanged);
}

void CView::SetHeight(int32_t height) {
    Resize(m_height, height, VIEW_EVENT_HEIGHT, &CUIObject::OnHeightChanged);
}

void CView::SetPosition(int32_t x, int32_t y) {
    SetX(x);
    SetY(y);
}

void CView::SetSize(int32_t width, int32_t height) {
    SetWidth(width);
    SetHeight(height);
}

void CView::MoveTo(Point position, ViewEvent event, void (CUIObject::*notify)()) {
    const bool changed = position != m_position;
    m_position = position;
    if (ComputeScreenPosition() != m_screenPosition) {
        InvalidateSubtreeArea();
        UpdateScreenPosition();
        InvalidateSubtreeArea();
    }

    NotifyListeners(event);
    if (m_delegate) {
        (m_delegate->*notify)();
    }
    if (changed && m_parent) {
        m_parent->Relayout(!m_excludeFromLayout);
    }
}

void CView::Resize(int32_t& dimension, int32_t size, ViewEvent event, void (CUIObject::*notify)()) {
    const bool changed = dimension != size;
    if (changed) {
        InvalidateSubtreeArea();
        dimension = size;
        m_surface.reset();
        InvalidateFlattened();
        InvalidateSubtreeArea();
    }

    ApplyLayout();
    if (m_parent) {
        m_parent->RunLayout();
    }
    UpdateAlignment();
    Invalidate();

    NotifyListeners(event);
    if (m_delegate) {
        (m_delegate->*notify)();
    }
    if (changed && m_parent) {
        m_parent->Relayout(!m_excludeFromLayout);
    }
    if (m_keepInside) {
        KeepInsideClipAncestor();
    }
}

Point CView::ComputeScreenPosition() const {
    const Point origin = m_origin ? m_origin->m_screenPosition : Point{};
    return {origin.x + m_position.x, origin.y + m_position.y};
}

void CView::UpdateScreenPosition() {
    m_screenPosition = ComputeScreenPosition();
    for (CView& child : Children()) {
        child.UpdateScreenPosition();
    }
    // A view that comes back onto the screen has to make up for the paints that it missed.
    if (m_dirty && m_hasContent && !IsOffScreen()) {
        Invalidate();
    }
}

bool CView::IntersectsScreen() const {
    return GetScreenRect().Intersects(CScreenCompositor::GetInstance().GetScreenRect());
}

bool CView::IsOffScreen() {
    const CView* root = CScreenCompositor::GetInstance().GetRootView();
    const Rect rect = GetScreenRect();
    const bool outside = root && ((rect.left < 0 && rect.right < 0) || (rect.top < 0 && rect.bottom < 0) ||
                                  rect.left > root->m_width || rect.top > root->m_height);
    if (m_visible && !outside) {
        return false;
    }
    DropCaches();
    return true;
}

void CView::SetOrigin(CView* origin) {
    m_origin = origin;
    Invalidate();
    SetPosition(m_position.x, m_position.y);
}

void CView::SetIgnoreChildOrigin(bool ignore) {
    m_ignoreChildOrigin = ignore;
    // A view gets its parent at birth, before anyone can set this flag.
    if (ignore && m_parent && m_origin == m_parent->m_childOrigin) {
        SetOrigin(m_parent);
    }
}

void CView::SetHAlign(Alignment alignment) {
    m_hAlign = alignment;
    UpdateAlignment();
    Invalidate();
}

void CView::SetVAlign(Alignment alignment) {
    m_vAlign = alignment;
    UpdateAlignment();
    Invalidate();
}

void CView::UpdateAlignment() {
    const CView& parent = m_parent ? *m_parent : *this;
    if (const auto x = AlignedPosition(m_hAlign, m_margin.x, m_width, parent.m_width)) {
        SetX(*x);
    }
    if (const auto y = AlignedPosition(m_vAlign, m_margin.y, m_height, parent.m_height)) {
        SetY(*y);
    }
    for (CView& child : Children()) {
        child.UpdateAlignment();
    }
}

void CView::AutoSize() {
    if (!m_autoSizeEnabled && !m_autoWidth && !m_autoHeight) {
        return;
    }
    Point extent;
    for (const CView& child : Children()) {
        if (child.m_visible) {
            extent.x = std::max(extent.x, child.X() + child.m_width);
            extent.y = std::max(extent.y, child.Y() + child.m_height);
        }
    }
    if (extent.x != m_width && (m_autoSizeEnabled || m_autoWidth)) {
        SetWidth(m_autoPadA + m_autoPadB + extent.x);
    }
    if (extent.y > 0) {
        extent.y += m_autoPadBottom;
    }
    if (extent.y != m_height && (m_autoSizeEnabled || m_autoHeight)) {
        SetHeight(extent.y);
    }
}

CView* CView::GetClipAncestor() const {
    CView* view = m_parent;
    while (view && !view->m_clipChildren) {
        view = view->m_parent;
    }
    return view ? view : CScreenCompositor::GetInstance().GetRootView();
}

void CView::KeepInsideClipAncestor() {
    const CView* ancestor = GetClipAncestor();
    if (!ancestor) {
        return;
    }
    const Rect bounds = ancestor->GetScreenRect();
    const Rect rect = GetScreenRect();
    if (!bounds.Contains(rect)) {
        SetPosition(X() + DistanceInto(rect.left, rect.right, bounds.left, bounds.right),
                    Y() + DistanceInto(rect.top, rect.bottom, bounds.top, bounds.bottom));
    }
}

void CView::SetLayout(std::unique_ptr<CLayoutManager> layout) {
    if (layout) {
        m_layout = std::move(layout);
        ApplyLayout();
    }
}

void CView::RunLayout() {
    ApplyLayout();
    NotifyListeners(VIEW_EVENT_LAID_OUT);
}

void CView::Relayout(bool runLayout) {
    if (m_layingOut) {
        m_autoSizeAgain = true;
    } else {
        AutoSize();
    }
    if (runLayout) {
        RunLayout();
    }
}

// Every child that the layout moves asks for a layout in turn. Those requests are gathered into one more pass, since
// recursing once for each row would overflow the firmware's stack on a long page.
void CView::ApplyLayout() {
    if (!m_layout) {
        return;
    }
    m_layoutAgain = true;
    if (m_layingOut) {
        return;
    }

    m_layingOut = true;
    for (int pass = 0; pass < MAX_LAYOUT_PASSES && std::exchange(m_layoutAgain, false); ++pass) {
        m_layout->Layout(*this);
    }
    m_layingOut = false;
    if (std::exchange(m_autoSizeAgain, false)) {
        AutoSize();
    }
}
