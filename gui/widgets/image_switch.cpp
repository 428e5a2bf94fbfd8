#include "gui/widgets/image_switch.h"

namespace {

constexpr uint32_t TRANSITION_MS = 400;
constexpr int32_t OPAQUE = 255;

} // namespace

CImageSwitch::CImageSwitch(CView& parent)
    : CLookWidget(parent), m_back(CView::Create(GetInnerView())), m_front(CView::Create(GetInnerView())),
      m_animation(GetView(), TRANSITION_MS) {
    m_animation.onStep = [this](double progress) { OnSwitchStep(progress); };
    m_animation.onEnd = [this] { OnSwitchEnd(); };
}

void CImageSwitch::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    GetView().SetShowImage(false);
    Style(Look::Normal).image.ShowOn(m_front);
    Style(Look::Normal).image.ShowOn(m_back);
    m_back.SetShowImage(false);
}

void CImageSwitch::SetImageId(uint16_t id) {
    Style(Look::Normal).image.id = id;
    Style(Look::Normal).image.ShowOn(m_front);
}

void CImageSwitch::Animate() {
    if (m_animation.IsRunning()) {
        OnSwitchEnd();
    }
    m_front.SetShowImage(true);
    m_back.SetShowImage(true);
    m_home = Rect::FromSize(m_front.X(), m_front.Y(), m_front.Width(), m_front.Height());
    m_animation.Start();
}

void CImageSwitch::OnSwitchStep(double progress) {
    if (m_grow) {
        m_back.SetAlpha(0);
        m_front.SetWidth(Interpolate(0, m_home.Width(), progress));
    } else {
        m_back.SetAlpha(static_cast<uint8_t>(OPAQUE - Interpolate(0, OPAQUE, progress)));
        m_front.SetX(Interpolate(m_home.right, m_home.left, progress));
    }
}

void CImageSwitch::OnSwitchEnd() {
    OnSwitchStep(1.0);
    m_back.SetShowImage(false);
}

void CImageSwitch::UpdateLook() {
    if (GetLook() != Look::Disabled && !IsHovered()) {
        Style(Look::Normal).image.ShowOn(m_front);
    }
}

void CImageSwitch::OnClick(const MouseEvent&) {
    if (IsEnabled() && HasOwner()) {
        InvokeCallback(WIDGET_EVENT_CLICK);
    }
}

void CImageSwitch::OnWidthChanged() {
    CWidget::OnWidthChanged();
    m_front.SetWidth(GetInnerView().Width());
    m_back.SetWidth(GetInnerView().Width());
}

void CImageSwitch::OnHeightChanged() {
    CWidget::OnHeightChanged();
    m_front.SetHeight(GetInnerView().Height());
    m_back.SetHeight(GetInnerView().Height());
}
