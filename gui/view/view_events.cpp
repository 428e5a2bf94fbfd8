// Hit testing, focus search, listeners, and the events that a view hands to its delegate.

#include "gui/app/deferred_call.h"
#include "gui/view/view.h"

namespace {

using Link = CView* (CView::*)() const;

CView* FindFocusable(CView* start, Link sibling, Link outerChild);

CView* FindFocusableWithin(CView& view, Link sibling, Link outerChild) {
    if (!view.Visible()) {
        return nullptr;
    }
    if (view.GetDelegate() && view.Focusable() && view.Active()) {
        return &view;
    }
    // A focus content from outside the view would lead the search in a circle.
    CView* content = view.GetFocusContent();
    if (content && content->IsDescendantOf(view)) {
        if (CView* found = FindFocusable(content, sibling, outerChild)) {
            return found;
        }
    }
    return FindFocusable((view.*outerChild)(), sibling, outerChild);
}

CView* FindFocusable(CView* start, Link sibling, Link outerChild) {
    for (CView* view = start; view; view = (view->*sibling)()) {
        if (CView* found = FindFocusableWithin(*view, sibling, outerChild)) {
            return found;
        }
    }
    return nullptr;
}

// False when there is nobody to call.
template <typename Handler, typename... Arguments>
bool CallDelegate(CView& view, Handler handler, const Arguments&... arguments) {
    if (!view.GetDelegate() || view.IsRetired()) {
        return false;
    }
    const CViewHold hold(&view);
    (view.GetDelegate()->*handler)(arguments...);
    return true;
}

template <typename Handler>
void CallNearestDelegate(CView& view, Handler handler, const MouseEvent& event) {
    if (CView* receiver = view.GetDelegate() ? &view : view.FindDelegateAncestor()) {
        CallDelegate(*receiver, handler, event);
    }
}

void SetHotMark(CView& view, bool hot) {
    view.SetHot(hot);
    CallDelegate(view, &CUIObject::StoreHotFlag);
}

} // namespace

CView* CView::HitTest(int32_t x, int32_t y, HitTestMode mode) {
    const bool inside = ContainsPoint(x, y);
    if (!m_visible || (m_clipChildren && !inside)) {
        return nullptr;
    }
    for (CView* child = m_lastChild; child; child = child->m_prevSibling) {
        CView* hit = child->HitTest(x, y, mode);
        if (hit && (mode == HitTestMode::AnyView || hit->m_mouseEnabled)) {
            return hit;
        }
    }
    return inside ? this : nullptr;
}

CView* CView::FindNextFocusable(CView* start) {
    return FindFocusable(start, &CView::GetNextSibling, &CView::GetFirstChild);
}

CView* CView::FindPrevFocusable(CView* start) {
    return FindFocusable(start, &CView::GetPrevSibling, &CView::GetLastChild);
}

CView* CView::FindFocusableIn(CView& view) {
    return FindFocusableWithin(view, &CView::GetNextSibling, &CView::GetFirstChild);
}

void CView::UpdateHotTrack() {
    if (!m_hotTrack) {
        return;
    }
    if (CView* previous = m_hotView) {
        m_hotView = nullptr;
        SetHotMark(*previous, false);
    }

    CView* deepest = this;
    while (deepest->m_focusContent && deepest->m_focusContent->IsDescendantOf(*deepest)) {
        deepest = deepest->m_focusContent;
    }
    if (deepest != this) {
        m_hotView = deepest;
        SetHotMark(*deepest, true);
    }
}

CDeferredCall& CView::AddListener(uint32_t mask, std::function<void()> call, OwnChanges ownChanges) {
    m_listeners.push_back({new CDeferredCall(*this, std::move(call), ownChanges), mask});
    return *m_listeners.back().call;
}

void CView::RemoveListener(CDeferredCall& call) {
    const auto found = std::find_if(m_listeners.begin(), m_listeners.end(),
                                    [&](const Listener& listener) { return listener.call == &call; });
    if (found != m_listeners.end()) {
        call.Cancel();
        m_listeners.erase(found);
    }
}

void CView::NotifyListeners(uint32_t events) {
    for (const Listener& listener : m_listeners) {
        if ((listener.mask & events) != 0) {
            listener.call->Post();
        }
    }
}

void CView::SendMessage(GuiMessage message) {
    CallDelegate(*this, &CUIObject::OnMessage, message);
}

void CView::BroadcastMessage(GuiMessage message) {
    const CViewHold hold(this);
    SendMessage(message);

    // Handlers may raise or remove children as the message goes round.
    std::vector<Ref<CView>> children;
    for (CView& child : Children()) {
        children.emplace_back(&child);
    }
    for (const Ref<CView>& child : children) {
        child->BroadcastMessage(message);
    }
}

void CView::PostMessageUp(GuiMessage message) {
    if (CView* ancestor = FindDelegateAncestor()) {
        ancestor->SendMessage(message);
    }
}

void CView::OnMouseDown(const MouseEvent& event) {
    CallNearestDelegate(*this, &CUIObject::OnMouseDown, event);
}

void CView::OnMouseUp(const MouseEvent& event) {
    CallNearestDelegate(*this, &CUIObject::OnMouseUp, event);
}

void CView::OnClickOutside(const MouseEvent& event) {
    CallNearestDelegate(*this, &CUIObject::OnClickOutside, event);
}

void CView::OnMouseEnter(const MouseEvent& event) {
    CallNearestDelegate(*this, &CUIObject::OnMouseEnter, event);
}

void CView::OnMouseLeave(const MouseEvent& event) {
    CallNearestDelegate(*this, &CUIObject::OnMouseLeave, event);
}

void CView::OnClick(const MouseEvent& event) {
    CallDelegate(*this, &CUIObject::OnClick, event);
}

void CView::OnMiddleDown(const MouseEvent& event) {
    CallDelegate(*this, &CUIObject::OnMiddleDown, event);
}

void CView::OnMouseDrag(const MouseEvent& event) {
    CallDelegate(*this, &CUIObject::OnMouseDrag, event);
}

bool CView::HandleKey(uint32_t action) {
    if (!m_delegate || IsRetired()) {
        return false;
    }
    const CViewHold hold(this);
    return m_delegate->HandleKey(action);
}

void CView::OnSetFocus() {
    CallDelegate(*this, &CUIObject::OnSetFocus);
}

void CView::OnKillFocus() {
    CallDelegate(*this, &CUIObject::OnKillFocus);
}

void CView::OnTimer(uint32_t timerId) {
    CallDelegate(*this, &CUIObject::OnTimer, timerId);
}
