#include "gui/widgets/image_view.h"

CImageView::CImageView(CView& parent)
    : CLookWidget(parent), m_base(CView::Create(GetInnerView())), m_overlay(CView::Create(GetInnerView())) {}

void CImageView::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    if (!HasHoverPicture()) {
        m_overlay.SetAlpha(0);
    }
    ApplyBackColor(m_base, Style(Look::Normal).backColor);
    UpdateLook();
}

void CImageView::UpdateLook() {
    const bool disabled = GetLook() == Look::Disabled;
    if (!disabled && IsHovered()) {
        Style(Look::Hover).image.ShowOn(m_overlay);
        return;
    }
    HideOverlay();
    const bool dimmed = disabled && Style(Look::Disabled).image.IsSet();
    Style(dimmed ? Look::Disabled : Look::Normal).image.ShowOn(m_base);
}

void CImageView::HideOverlay() {
    if (m_overlay.ShowImage()) {
        m_overlay.SetShowImage(false);
    }
}

void CImageView::OnWidthChanged() {
    CWidget::OnWidthChanged();
    m_base.SetWidth(GetInnerView().Width());
    m_overlay.SetWidth(GetInnerView().Width());
}

void CImageView::OnHeightChanged() {
    CWidget::OnHeightChanged();
    m_base.SetHeight(GetInnerView().Height());
    m_overlay.SetHeight(GetInnerView().Height());
}
