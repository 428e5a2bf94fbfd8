#include "gui/containers/reorder_grid.h"

#include "core/text/key_map.h"
#include "gui/app/application.h"
#include "gui/containers/focus_search.h"
#include "gui/containers/pane_sizing.h"

namespace {

std::optional<FocusTarget> FocusTargetOf(uint32_t action) {
    switch (action) {
    case ACTION_LEFT:
    case ACTION_UP:
        return FocusTarget::PreviousEnabled;
    case ACTION_RIGHT:
    case ACTION_DOWN:
        return FocusTarget::NextEnabled;
    case ACTION_HOME:
        return FocusTarget::FirstEnabled;
    case ACTION_END:
        return FocusTarget::LastEnabled;
    default:
        return std::nullopt;
    }
}

} // namespace

void CReorderGridLayout::PlaceItems(CView& view) {
    Point place = m_margin;
    int32_t rowHeight = 0;
    for (CView& item : view.Children()) {
        if (!item.Visible()) {
            continue;
        }
        if (place.x + item.Width() + m_spacing.x > view.Width()) {
            place = {m_margin.x, place.y + rowHeight + m_spacing.y};
            rowHeight = 0;
        }
        item.SetPosition(place.x, place.y);
        rowHeight = std::max(rowHeight, item.Height());
        place.x += item.Width() + m_spacing.x;
    }
}

Point CReorderGridLayout::Constrain(const CView& view, const CView& item, Point) const {
    const DragLimits limits = {.minimumX = m_margin.x,
                               .minimumY = m_margin.y,
                               .maximumX = view.Width() - m_margin.x - item.Width(),
                               .maximumY = view.Height() - m_margin.y - item.Height()};
    return limits.Clamp({item.X(), item.Y()});
}

CReorderGrid::CReorderGrid(CView& parent)
    : CWidget(parent), m_content(CView::Create(GetInnerView())),
      m_layout(m_content.CreateLayout<CReorderGridLayout>()) {}

void CReorderGrid::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    ApplyBoxMetrics(m_layout, GetContainerParameters());
    m_content.RunLayout();
}

void CReorderGrid::OnMouseUp(const MouseEvent&) {
    m_layout.Drop();
    FocusReorder(m_layout.ComputeOrder(m_content));
}

bool CReorderGrid::HandleKey(uint32_t action) {
    const std::optional<FocusTarget> target = FocusTargetOf(action);
    CView* view = target ? FocusNavigate(*target) : nullptr;
    CGuiApplication::GetInstance().SetFocus(view);
    return view != nullptr;
}

// Items hand their arrow keys up as messages.
void CReorderGrid::OnMessage(GuiMessage message) {
    if (!HandleKey(KeyActionOf(message))) {
        CWidget::OnMessage(message);
    }
}

void CReorderGrid::OnWidthChanged() {
    CWidget::OnWidthChanged();
    m_content.SetWidth(GetInnerView().Width());
}

void CReorderGrid::OnHeightChanged() {
    CWidget::OnHeightChanged();
    m_content.SetHeight(GetInnerView().Height());
}
