#pragma once

#include "gui/base/screen_scale.h"
#include "gui/widget_base/widget.h"

// Hands a widget's box margins and spacings, scaled to the screen, to a layout manager that has setters for them.
template <typename Layout>
void ApplyBoxMetrics(Layout& layout, const ContainerParameters& parameters) {
    layout.SetMarginX(ScaleX(parameters.boxMargin.x));
    layout.SetMarginY(ScaleY(parameters.boxMargin.y));
    layout.SetSpacingX(ScaleX(parameters.boxSpacing.x));
    layout.SetSpacingY(ScaleY(parameters.boxSpacing.y));
}

// Passes the auto-height of a widget on to its pane, and has the widget's `OnHeightChanged` run after every layout of
// the pane. A widget of fixed height gives that height to its inner view and the pane instead.
inline void LinkHeightToPane(CWidget& widget, CView& pane) {
    if (!widget.GetView().AutoHeight()) {
        widget.GetInnerView().SetHeight(widget.GetView().Height());
        pane.SetHeight(widget.GetView().Height());
        return;
    }
    if (!pane.AutoHeight()) {
        pane.SetAutoHeight(true);
        pane.AddListener(VIEW_EVENT_LAID_OUT, [&widget] { widget.OnHeightChanged(); });
    }
    widget.OnHeightChanged();
}

// The body of such an `OnHeightChanged`. `contentHeight` comes from the pane's layout and is -1 before the first one;
// `appliedHeight` remembers it between calls.
inline void UpdatePaneHeight(CWidget& widget, CView& pane, int32_t contentHeight, int32_t& appliedHeight) {
    CView& inner = widget.GetInnerView();
    if (!pane.AutoHeight()) {
        widget.CWidget::OnHeightChanged();
        pane.SetHeight(inner.Height());
    } else if (contentHeight != appliedHeight) {
        appliedHeight = contentHeight;
        inner.SetHeight(std::max(contentHeight, 0));
        pane.SetHeight(std::max(contentHeight, 0));
    }
}
