#include "gui/widgets/separator.h"

#include "gui/widgets/separator_painter.h"
#include "gui/widgets/widget_defaults.h"

namespace {

constexpr int32_t LINE_THICKNESS = 2;

} // namespace

CSeparator::CSeparator(CView& parent)
    : CWidget(parent), m_line(CreateObject<CSeparatorPainter>(GetInnerView(), LineStyle::Solid).GetView()) {}

void CSeparator::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    const Color color = Style(Look::Normal).textColor;
    m_line.SetForeColor(color != 0 ? color : WIDGET_WHITE);
}

void CSeparator::OnWidthChanged() {
    CWidget::OnWidthChanged();
    m_line.SetWidth(GetInnerView().Width());
}

void CSeparator::OnHeightChanged() {
    CWidget::OnHeightChanged();
    m_line.SetHeight(LINE_THICKNESS);
    m_line.SetY(GetInnerView().Height() / 2);
}
