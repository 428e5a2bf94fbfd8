#include "gui/containers/vertical_list.h"

#include "core/text/key_map.h"
#include "gui/app/application.h"
#include "gui/containers/page_container.h"

namespace {

CView* FindVisibleChildAtEnd(const CView& parent, Direction direction) {
    const bool last = direction == Direction::Forward;
    CView* child = last ? parent.GetLastChild() : parent.GetFirstChild();
    while (child && !child->Visible()) {
        child = last ? child->GetPrevSibling() : child->GetNextSibling();
    }
    return child;
}

// The visible child that the horizontal line at this screen y runs through.
const CView* FindChildAcross(const CView& parent, int32_t y) {
    for (const CView& child : parent.Children()) {
        if (child.Visible() && child.GetScreenY() < y && child.GetScreenRect().bottom > y) {
            return &child;
        }
    }
    return nullptr;
}

} // namespace

CVerticalListContainer::CVerticalListContainer(CView& parent)
    : CScrollingWidget(parent, DragAxis::Vertical), m_layout(m_pane.CreateLayout<CLinearLayout>()) {
    SetClassTag(TAG);
    m_pane.SetAutoHeight(true);
}

void CVerticalListContainer::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    m_layout.SetStart(ScaleX(GetContainerParameters().listStart));
    m_layout.SetSpacing(ScaleX(GetContainerParameters().listSpacing));
    m_pane.RunLayout();
}

bool CVerticalListContainer::HandleKey(uint32_t action) {
    switch (action) {
    case ACTION_UP:
        return MoveFocus(Direction::Backward);
    case ACTION_DOWN:
        return MoveFocus(Direction::Forward);
    case ACTION_HOME:
        CGuiApplication::GetInstance().SetFocus(ScrollToEnd(Direction::Backward));
        return true;
    case ACTION_END:
        CGuiApplication::GetInstance().SetFocus(ScrollToEnd(Direction::Forward));
        return true;
    case KEY_ACTION_SCROLL_TO_END:
        // The last row becomes the list's focus content without keeping the focused look.
        if (const Ref<CView> last = ScrollToEnd(Direction::Forward)) {
            last->OnSetFocus();
            last->OnKillFocus();
        }
        return true;
    case ACTION_PAGE_UP:
        TurnPage(MeasurePageUp());
        return true;
    case ACTION_PAGE_DOWN:
        TurnPage(-MeasurePageDown());
        return true;
    default:
        return false;
    }
}

bool CVerticalListContainer::MoveFocus(Direction direction) {
    CView* target = FindFocusNeighbor(GetView(), m_pane, direction);
    if (target) {
        Reveal(*target, Y_AXIS, EdgeOf(direction), GetRowMargin());
    } else if (ShowsEnd(direction) && CPageContainer::LiesInADialog(GetView())) {
        return false;
    } else {
        // There may be rows beyond the last one that takes the focus.
        target = ScrollToEnd(direction);
    }
    CGuiApplication::GetInstance().SetFocus(target);
    return true;
}

bool CVerticalListContainer::ShowsEnd(Direction direction) const {
    const CView* row = FindVisibleChildAtEnd(m_pane, direction);
    return row == nullptr || !LiesBeyond(*row, Y_AXIS, EdgeOf(direction));
}

// Returns the focusable view nearest to that end.
CView* CVerticalListContainer::ScrollToEnd(Direction direction) {
    CView* row = FindVisibleChildAtEnd(m_pane, direction);
    if (row && m_pane.Height() > GetInnerView().Height()) {
        ScrollToEdge(*row, Y_AXIS, EdgeOf(direction), ScaleX(GetContainerParameters().listSpacing));
    }
    return FindFocusable(row, direction == Direction::Forward ? Direction::Backward : Direction::Forward);
}

// A row that is cut by the top edge comes wholly into view at the bottom.
int32_t CVerticalListContainer::MeasurePageUp() const {
    const Rect list = GetView().GetScreenRect();
    int32_t page = list.Height();
    if (const CView* cut = FindChildAcross(m_pane, list.top); cut && cut->GetScreenRect().bottom < list.bottom) {
        page = list.bottom - cut->GetScreenRect().bottom;
    }
    return std::clamp(-m_pane.Y(), 0, page);
}

// A row that is cut by the bottom edge becomes the first one shown.
int32_t CVerticalListContainer::MeasurePageDown() const {
    const Rect list = GetView().GetScreenRect();
    int32_t page = list.Height();
    if (const CView* cut = FindChildAcross(m_pane, list.bottom); cut && cut->GetScreenY() > list.top) {
        page = cut->GetScreenY() - list.top;
    }
    const int32_t below = m_pane.Height() + m_pane.Y();
    return below > 2 * page ? page : std::max(below - list.Height(), 0);
}

void CVerticalListContainer::TurnPage(int32_t distance) {
    if (distance == 0 || m_pane.Height() < GetView().Height()) {
        return;
    }
    m_pane.SetY(m_pane.Y() + distance);

    const Rect list = GetView().GetScreenRect();
    for (CView& row : m_pane.Children()) {
        CView* target = CView::FindNextFocusable(&row);
        if (target && target->GetScreenY() > list.top && target->GetScreenY() < list.bottom) {
            CGuiApplication::GetInstance().SetFocus(target);
            return;
        }
    }
}

void CVerticalListContainer::RevealFocus() {
    // Once the focus message has climbed past this list, `gFocusedView` names an ancestor.
    for (const CView* view : {gFocusedView.Get(), FocusNavigate(FocusTarget::Focused)}) {
        if (view && view->IsDescendantOf(m_pane)) {
            RevealNow(*view, GetRowMargin());
            return;
        }
    }
}

void CVerticalListContainer::OnMessage(GuiMessage message) {
    switch (message) {
    case GUI_MSG_REORDER:
        RestoreSiblingOrder(GetView());
        GetView().Invalidate();
        break;
    case GUI_MSG_FOCUS_CHANGED:
        RevealFocus();
        break;
    case GUI_MSG_CHILD_FOCUS_IN:
        AdoptChildFocus(GetView());
        GetView().UpdateHotTrack();
        break;
    case GUI_MSG_CHILD_FOCUS_OUT:
        break;
    default:
        if (!HandleKey(KeyActionOf(message))) {
            GetView().PostMessageUp(message);
        }
    }
}
