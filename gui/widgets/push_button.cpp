#include "gui/widgets/push_button.h"

namespace {

constexpr int32_t TEXT_PADDING = 4;

} // namespace

void CPushButton::ApplyFaceProperty(const PROPERTY_LIST_ENTRY& property) {
    switch (property.Code) {
    case PROP_AUTO_HEIGHT:
        GetTextView().SetAutoSizeEnabled(false);
        m_face.SetAutoHeight(true);
        break;
    case PROP_BUTTON_TEXT_AUTO_HEIGHT:
        GetTextView().SetAutoSizeEnabled(false);
        GetTextView().SetAutoHeight(true);
        break;
    case PROP_BUTTON_ACTIVATE_ON_FOCUS:
        m_activateOnFocus = property.Value.AsBool();
        break;
    case PROP_BUTTON_TEXT_BACK_COLOR:
        m_textBackColor = property.Value.AsColor();
        break;
    case PROP_BUTTON_CLICK_WITHOUT_FOCUS:
        m_clickWithoutFocus = property.Value.AsBool();
        break;
    case PROP_BUTTON_REPORT_POINTER:
        m_reportPointer = property.Value.AsBool();
        break;
    default:
        CFaceWidget::ApplyFaceProperty(property);
    }
}

void CPushButton::SetValue(TypedValue value) {
    CWidget::SetValue(std::move(value));
    if (const auto text = FormatTypedValue(GetValue(), GetDisplayStyle())) {
        SetText(*text);
    }
}

void CPushButton::SetText(std::u16string_view text) {
    if (HasIconBesideText()) {
        ShowTextBesideIcon(text);
    } else if (m_iconPlacement == ICON_PLACEMENT_ABOVE) {
        ShowTextBelowIcon(text);
    } else {
        ShowTextAlone(text);
        GrowToTextHeight();
    }
}

void CPushButton::GrowToTextHeight() {
    const int32_t textHeight = GetTextView().Height();
    if (!m_face.AutoSizeEnabled() && GetView().AutoHeight() && GetView().Height() < textHeight) {
        m_face.SetHeight(textHeight + TEXT_PADDING);
        GetView().SetHeight(textHeight + TEXT_PADDING);
    }
}

void CPushButton::UpdateLook() {
    CWidget::UpdateLook();
    const Look look = GetLookOrDimmed();
    if (look == Look::Normal && IsSelected()) {
        ShowSelectedLook(GetSelectedTextColor());
        ShowIcon(Look::Focused);
    } else {
        ShowLook(look);
        ShowIcon(look);
    }
}

void CPushButton::Activate() {
    const CViewHold hold(&GetView());
    DoClick();
    UpdateLook();
}

void CPushButton::DoClick() {
    ReportLeaveIfAsked();
    if (HasOwner() && (GetView().Focusable() || m_clickWithoutFocus)) {
        InvokeCallback(WIDGET_EVENT_CLICK);
    }
}

void CPushButton::ReportLeaveIfAsked() {
    if (m_reportPointer) {
        ReportPointerLeave();
    }
}

void CPushButton::OnClick(const MouseEvent&) {
    if (IsEnabled() && !m_activateOnFocus) {
        Activate();
    }
}

void CPushButton::OnMouseEnter(const MouseEvent& event) {
    if (!IsEnabled() || IsHovered()) {
        return;
    }
    OnMouseEnterAndLook(event);
    CUIObject::OnMouseEnter(event);
    if (m_reportPointer) {
        ReportPointerEnter();
    }
}

void CPushButton::OnMouseLeave(const MouseEvent& event) {
    if (!IsEnabled()) {
        return;
    }
    OnMouseLeaveAndLook(event);
    CUIObject::OnMouseLeave(event);
    ReportLeaveIfAsked();
}

void CPushButton::OnSetFocus() {
    CWidget::OnSetFocus();
    if (!m_activateOnFocus) {
        Report(WIDGET_EVENT_FOCUS_IN, TypedValue::From(uint32_t{1}));
    } else if (IsEnabled()) {
        Activate();
    }
    UpdateLook();
}

void CPushButton::OnKillFocus() {
    CWidget::OnKillFocus();
    SetHovered(false);
    ReportLeaveIfAsked();
    Report(WIDGET_EVENT_FOCUS_OUT, TypedValue::From(uint32_t{0}));
    UpdateLook();
}
