#include "gui/widgets/level_bar.h"

#include "gui/widgets/look_widget.h"
#include "gui/widgets/widget_defaults.h"

namespace {

constexpr int32_t RIM = 1;
constexpr uint64_t FULL_PERCENT = 100;

} // namespace

CLevelBar::CLevelBar(CView& parent) : CWidget(parent), m_bar(CView::Create(GetInnerView())) {
    m_bar.SetWidth(2 * RIM);
    m_bar.SetPosition(RIM, RIM);
    GetView().SetBackColor(WIDGET_WHITE);
}

void CLevelBar::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    ApplyBackColor(m_bar, Style(Look::Normal).backColor);
}

void CLevelBar::SetValue(TypedValue value, uint32_t base) {
    CWidget::SetValue(std::move(value));
    if (!GetValue().HasValue()) {
        return;
    }
    const uint64_t level = GetValue().As<uint32_t>();
    const uint64_t percent = std::min(base == 0 ? level : level * FULL_PERCENT / base, FULL_PERCENT);
    const auto room = static_cast<uint64_t>(std::max(GetView().Width() - 2 * RIM, 0));
    m_bar.SetWidth(static_cast<int32_t>(room * percent / FULL_PERCENT));
    m_bar.SetBackColor(WIDGET_ORANGE);
}

void CLevelBar::OnWidthChanged() {
    CWidget::OnWidthChanged();
    m_bar.SetWidth(GetInnerView().Width() - RIM);
}

void CLevelBar::OnHeightChanged() {
    CWidget::OnHeightChanged();
    m_bar.SetHeight(GetInnerView().Height() - 2 * RIM);
}
