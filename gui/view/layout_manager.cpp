/*
 * Keeps the order of adding in a list apart from the sibling links, so restacking children cannot
 * disturb it, and lays out after changes.
 */
#include "gui/view/layout_manager.h"

#include "gui/view/view.h"

void CLayoutManager::OnChildAdded(CView& view, CView& child) {
    AddItem(child);
    view.ApplyLayout();
}

void CLayoutManager::OnChildRemoved(CView& view, CView& child) {
    std::erase(m_items, &child);
    view.ApplyLayout();
}

void CLayoutManager::ApplyItemOrder(CView& view) {
    if (!m_items.empty()) {
        view.ReorderChildren(m_items);
        view.ApplyLayout();
    }
}
