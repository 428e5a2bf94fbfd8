/*
 * Places the visible children in one column and measures it: with margin 2 and spacing 3, heights
 * 23 and 10 give positions 2 and 28 and a content height of 40.
 */
#include "gui/containers/tree_layout.h"

void CTreeLayout::Layout(CView& view) {
    int32_t y = m_margin.y;
    int32_t bottom = y;
    for (CView& child : view.Children()) {
        if (child.Visible()) {
            child.SetPosition(m_margin.x + INDENT, y);
            bottom = y + child.Height();
            y = bottom + m_spacing;
        }
    }
    m_contentHeight = bottom == m_margin.y ? 0 : bottom + m_margin.y;
}
