#include "gui/widgets/look_widget.h"

void CLookWidget::ShowBackColor(Look look) {
    if (look == Look::Normal) {
        ReplaceBackColor(GetView(), Style(look).backColor);
    } else {
        ApplyBackColor(GetView(), Style(look).backColor);
    }
}

void CLookWidget::KeepViewBackColorAsNormal() {
    if (Style(Look::Normal).backColor == 0) {
        Style(Look::Normal).backColor = GetView().BackColor();
    }
}

void CLookWidget::SetFrameColors(Color border, Color fill) {
    if (Frame().borderColor != border || Frame().fillColor != fill) {
        Frame().borderColor = border;
        Frame().fillColor = fill;
        GetView().Invalidate();
    }
}

void ApplyForeColor(CView& view, Color color) {
    if (color != 0 && color != view.ForeColor()) {
        view.SetForeColor(color);
    }
}

void ApplyBackColor(CView& view, Color color) {
    if (color != 0) {
        ReplaceBackColor(view, color);
    }
}

void ReplaceBackColor(CView& view, Color color) {
    if (color != view.BackColor()) {
        view.SetBackColor(color);
    }
}

void ShowWholeFrame(CView& view) {
    view.SetDrawGlow(true);
    view.SetDrawBorder(true);
    view.SetDrawFill(true);
}
