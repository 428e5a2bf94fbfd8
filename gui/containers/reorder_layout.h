#pragma once

#include "gui/containers/axis.h"

// What the drag-reorder list and grid share: every item can be dragged, and changes places with a neighbour as soon as
// its leading edge reaches the middle of that neighbour.
class CReorderLayout : public CLayoutManager {
public:
    // Does nothing during a drag, when the dragged item is out of its place in the child list.
    void Layout(CView& view) final;
    void OnChildAdded(CView& view, CView& child) override;

    // Lets the dragged item, if there is one, fall into the slot that it has reached.
    void Drop();
    // The visible items by their position along the axis of the swaps.
    std::vector<CView*> ComputeOrder(const CView& view) const;

protected:
    explicit CReorderLayout(Axis axis) : m_axis(axis) {}

    virtual void PlaceItems(CView& view) = 0;
    // Where an item may stand that has been dragged from the slot `home`.
    virtual Point Constrain(const CView& view, const CView& item, Point home) const = 0;

    Axis m_axis;

private:
    void OnItemMoved(CView& item);
    CView* FindPassedNeighbor(const CView& item) const;

    WeakRef<CView> m_dragged;
    Point m_home;
};
