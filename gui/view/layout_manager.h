#pragma once

#include <vector>

class CView;

// Places the children of one view, which owns it. The view runs `Layout` whenever a child moves or changes size or
// visibility, but never re-enters it: changes made by the layout itself cause another pass afterwards.
class CLayoutManager {
public:
    virtual ~CLayoutManager() = default;

    virtual void Layout(CView& view) = 0;

    // Records the child as the last item and lays the view out.
    virtual void OnChildAdded(CView& view, CView& child);

    // Forgets the item and lays the view out. The child is unlinked, but it and its delegate are still alive.
    virtual void OnChildRemoved(CView& view, CView& child);

    // Puts the children back into the order in which they were added (raising one disturbs it) and lays them out.
    virtual void ApplyItemOrder(CView& view);

    void AddItem(CView& child) { m_items.push_back(&child); }
    const std::vector<CView*>& GetItems() const { return m_items; }

private:
    std::vector<CView*> m_items;
};
