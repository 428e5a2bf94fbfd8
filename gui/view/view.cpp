// The life of a view and its place in the tree.

#include "gui/view/view.h"

#include "gui/app/deferred_call.h"
#include "gui/view/surface.h"

CView::CView() = default;

CView::~CView() {
    // The layout manager's items are plain pointers to the children, so it goes before them.
    m_layout.reset();
    while (CView* child = m_firstChild) {
        UnlinkChild(*child);
        // Somebody else may still hold a reference to the child, which must not be left pointing
        // at a destroyed parent.
        child->m_parent = nullptr;
        child->Release();
    }
    m_delegate = nullptr;
}

CView& CView::Create(CView& parent) {
    CView* view = new CView;
    view->m_foreColor = parent.m_foreColor;
    parent.AddChild(*view);
    return *view;
}

Ref<CView> CView::CreateRoot() {
    return new CView;
}

void CView::SetDelegate(CUIObject& delegate) {
    m_delegate = &delegate;
}

// The search starts at the parent, so a view is not its own descendant.
bool CView::IsDescendantOf(const CView& ancestor) const {
    const CView* view = m_parent;
    while (view && view != &ancestor) {
        view = view->m_parent;
    }
    return view != nullptr;
}

CView* CView::FindDelegateAncestor() const {
    CView* view = m_parent;
    while (view && !view->m_delegate) {
        view = view->m_parent;
    }
    return view;
}

// Depth first, the view itself before its children; if an id occurs twice, the first one met from
// the back wins.
CView* CView::FindById(uint32_t id) {
    if (m_id == id) {
        return this;
    }
    for (CView& child : Children()) {
        if (CView* found = child.FindById(id)) {
            return found;
        }
    }
    return nullptr;
}

void CView::AddChild(CView& child) {
    child.AddRef();
    child.m_parent = this;
    LinkChild(child, nullptr);
    // The origin is set before the screen position is worked out, because X and Y count from it.
    child.m_origin = m_childOrigin ? m_childOrigin.Get() : this;
    child.UpdateScreenPosition();
    child.Invalidate();
}

void CView::OnChildAdded(CView& child) {
    if (m_layout) {
        m_layout->OnChildAdded(*this, child);
    }
}

void CView::RemoveChild(CView& child) {
    if (child.m_parent != this) {
        return;
    }
    // The order matters. `OnRemoved` runs and the old area is marked while the child is still in
    // the tree; then it is unlinked and retired, so the layout manager works on the remaining
    // children only. The list's reference is released last, because that may free the child, which
    // the calls before it still use.
    child.NotifyRemoval();
    child.InvalidateSubtreeArea();
    UnlinkChild(child);
    child.m_parent = nullptr;
    child.RetireSubtree();
    if (m_layout) {
        m_layout->OnChildRemoved(*this, child);
    }
    // No other child need move when the last one goes, so nothing else would fit this view to those that remain.
    Relayout(false);
    child.Release();
}

void CView::Remove() {
    if (m_parent) {
        m_parent->RemoveChild(*this);
    } else {
        NotifyRemoval();
        RetireSubtree();
    }
}

void CView::NotifyRemoval() {
    for (CView& child : Children()) {
        child.NotifyRemoval();
    }
    // The check on retirement keeps a second `Remove` of a root from calling `OnRemoved` again.
    if (m_delegate && !IsRetired()) {
        m_delegate->OnRemoved();
    }
}

void CView::RetireSubtree() {
    Retire();
    if (m_delegate) {
        m_delegate->Retire();
    }
    for (CView& child : Children()) {
        child.RetireSubtree();
    }
}

// Links the child in ahead of `before`, or as the last one.
void CView::LinkChild(CView& child, CView* before) {
    // This is the link that points back from the place of insertion. To put C between A and B, it
    // is B's back link: C copies A out of it first, and the last line overwrites it with C.
    CView*& backLink = before ? before->m_prevSibling : m_lastChild;
    child.m_prevSibling = backLink;
    child.m_nextSibling = before;
    (backLink ? backLink->m_nextSibling : m_firstChild) = &child;
    backLink = &child;
}

void CView::UnlinkChild(CView& child) {
    (child.m_prevSibling ? child.m_prevSibling->m_nextSibling : m_firstChild) = child.m_nextSibling;
    (child.m_nextSibling ? child.m_nextSibling->m_prevSibling : m_lastChild) = child.m_prevSibling;
    child.m_prevSibling = nullptr;
    child.m_nextSibling = nullptr;
}

void CView::RestackChild(CView& child, CView* before) {
    // A child already in place is left alone, including the last one when `before` is null.
    // Linking a child ahead of itself would corrupt the list.
    if (child.m_parent != this || &child == before || child.m_nextSibling == before) {
        return;
    }
    UnlinkChild(child);
    LinkChild(child, before);
    child.InvalidateSubtreeArea();
}

void CView::BringChildToFront(CView& child) {
    RestackChild(child, nullptr);
}

void CView::SendChildToBack(CView& child) {
    RestackChild(child, m_firstChild);
}

void CView::BringToFront() {
    if (m_parent) {
        m_parent->BringChildToFront(*this);
    }
    // Sent even if the view has no parent or was in front already.
    NotifyListeners(VIEW_EVENT_RAISED);
}

void CView::SendToBack() {
    if (m_parent) {
        m_parent->SendChildToBack(*this);
    }
}

void CView::ReorderChildren(std::span<CView* const> order) {
    CView* lastPlaced = nullptr;
    for (CView* child : order) {
        if (child && child->m_parent == this) {
            // With children A B C and the order C, A: C moves ahead of A, then A already follows
            // C, which leaves C A B.
            RestackChild(*child, lastPlaced ? lastPlaced->m_nextSibling : m_firstChild);
            lastPlaced = child;
        }
    }
}

CViewHold::CViewHold(CView* view) {
    constexpr size_t USUAL_DEPTH = 16;
    m_views.reserve(USUAL_DEPTH);
    // The view comes first, as `GetView` expects, and null leaves the list empty. The ancestors
    // are collected now because a removal during the scope cuts the parent links.
    for (; view; view = view->GetParent()) {
        m_views.emplace_back(view);
    }
}
