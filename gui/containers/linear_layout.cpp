#include "gui/containers/linear_layout.h"

#include "gui/containers/axis.h"

void CLinearLayout::Layout(CView& view) {
    const Axis axis{m_vertical};
    int32_t position = m_start;
    for (CView& child : view.Children()) {
        if (child.Visible() && !child.ExcludeFromLayout()) {
            axis.SetPosition(child, position);
            position += axis.Length(child) + m_spacing;
        }
    }
}
