#include "gui/containers/reorder_layout.h"

#include "gui/widget_base/widget.h"

namespace {

Point PositionOf(const CView& view) {
    return {view.X(), view.Y()};
}

} // namespace

void CReorderLayout::Layout(CView& view) {
    if (!m_dragged) {
        PlaceItems(view);
    }
}

void CReorderLayout::OnChildAdded(CView& view, CView& child) {
    child.SetMouseEnabled(true);
    child.SetExcludeFromLayout(true); // or every step of a drag would lay the items out
    if (CWidget* widget = child.GetWidget()) {
        widget->SetDragMode(DragMode::Move);
        widget->GetDragTracker().SetAxis(DragAxis::Both);
        child.AddListener(
            VIEW_EVENT_RAISED | VIEW_EVENT_X | VIEW_EVENT_Y, [this, &child] { OnItemMoved(child); },
            OwnChanges::Ignore);
    }
    CLayoutManager::OnChildAdded(view, child);
}

void CReorderLayout::OnItemMoved(CView& item) {
    if (!item.GetWidget()->GetDragTracker().IsCapturing()) {
        return;
    }
    // The press raises the item, so the first call comes while it still stands in its slot.
    if (m_dragged != &item) {
        m_dragged = &item;
        m_home = PositionOf(item);
    }

    const Point allowed = Constrain(*item.GetParent(), item, m_home);
    if (allowed != PositionOf(item)) {
        item.SetPosition(allowed.x, allowed.y);
    }
    // A quick drag passes several items between two reports of the pointer.
    const bool forward = m_axis.Position(item) > m_axis.Of(m_home);
    while (CView* neighbor = FindPassedNeighbor(item)) {
        if ((m_axis.Position(*neighbor) > m_axis.Of(m_home)) != forward) {
            break;
        }
        const Point slot = PositionOf(*neighbor);
        neighbor->SetPosition(m_home.x, m_home.y);
        m_home = slot;
    }
}

// The nearest item whose middle the dragged one has reached, once that is half its own length away from home.
CView* CReorderLayout::FindPassedNeighbor(const CView& item) const {
    const int32_t home = m_axis.Of(m_home);
    const int32_t start = m_axis.Position(item);
    const int32_t length = m_axis.Length(item);
    if (std::abs(start - home) < length / 2) {
        return nullptr;
    }

    CView* nearest = nullptr;
    for (CView& other : item.GetParent()->Children()) {
        const int32_t position = m_axis.Position(other);
        const int32_t middle = position + m_axis.Length(other) / 2;
        const bool passed =
            start > home ? position > home && start + length >= middle : position < home && start <= middle;
        if (passed && &other != &item && other.Visible() &&
            (!nearest || std::abs(position - home) < std::abs(m_axis.Position(*nearest) - home))) {
            nearest = &other;
        }
    }
    return nearest;
}

void CReorderLayout::Drop() {
    if (m_dragged) {
        m_dragged->SetPosition(m_home.x, m_home.y);
        m_dragged = nullptr;
    }
}

std::vector<CView*> CReorderLayout::ComputeOrder(const CView& view) const {
    std::vector<CView*> order;
    for (CView& item : view.Children()) {
        if (item.Visible()) {
            const auto isBefore = [this](const CView* a, const CView* b) {
                return m_axis.Position(*a) < m_axis.Position(*b);
            };
            order.insert(std::upper_bound(order.begin(), order.end(), &item, isBefore), &item);
        }
    }
    return order;
}
