/*
 * Ties a delegate to a new view and gives mouse events their default handling, which hands them
 * unchanged to the parent view. At a view without a parent the event is dropped.
 */
#include "gui/view/ui_object.h"

#include "gui/view/view.h"

namespace {

void PassToParent(const CView& view, void (CView::*handler)(const MouseEvent&), const MouseEvent& event) {
    if (CView* parent = view.GetParent()) {
        (parent->*handler)(event);
    }
}

} // namespace

// The view is linked under the parent before a derived constructor runs; `CreateObject` tells the
// layout manager only when the whole object is built.
CUIObject::CUIObject(CView& parent) : m_view(&CView::Create(parent)) {
    m_view->SetDelegate(*this);
}

void CUIObject::OnMouseDown(const MouseEvent& event) {
    PassToParent(*m_view, &CView::OnMouseDown, event);
}

void CUIObject::OnMouseUp(const MouseEvent& event) {
    PassToParent(*m_view, &CView::OnMouseUp, event);
}

void CUIObject::OnClickOutside(const MouseEvent& event) {
    PassToParent(*m_view, &CView::OnClickOutside, event);
}

void CUIObject::OnClick(const MouseEvent& event) {
    PassToParent(*m_view, &CView::OnClick, event);
}

void CUIObject::OnMiddleDown(const MouseEvent& event) {
    PassToParent(*m_view, &CView::OnMiddleDown, event);
}

void CUIObject::OnMouseEnter(const MouseEvent& event) {
    PassToParent(*m_view, &CView::OnMouseEnter, event);
}

void CUIObject::OnMouseLeave(const MouseEvent& event) {
    PassToParent(*m_view, &CView::OnMouseLeave, event);
}
