#include "gui/widgets/text_label.h"

#include "gui/widgets/widget_defaults.h"
#include "gui/widgets/widget_properties.h"

CTextLabel::CTextLabel(CView& parent) : CTextWidget(parent) {
    GetTextElement().SetVerticalAlign(ALIGN_START);
    GetTextView().SetAutoHeight(true);
    GetTextView().SetWidth(WIDGET_TEXT_WIDTH);
    GetTextView().SetForeColor(WIDGET_DARK_GRAY);
}

void CTextLabel::ApplyProperties(PropertyList properties) {
    CTextWidget::ApplyProperties(properties);
    for (const auto& [code, value] : properties) {
        if (code == PROP_TEXT_VALIGN) {
            GetTextElement().SetVerticalAlign(value.AsAlignment());
        } else if (code == PROP_LABEL_MIN_HEIGHT) {
            m_minimumHeight = value.AsInt();
        }
    }

    CView& text = GetTextView();
    ApplyBackColor(text, Style(Look::Normal).backColor);
    KeepViewBackColorAsNormal();
    text.SetAutoHeight(GetView().AutoHeight());
    text.SetAutoWidth(GetView().AutoWidth());
    if (!text.AutoHeight()) {
        m_minimumHeight = GetView().Height();
    }
}

void CTextLabel::SetValue(TypedValue value) {
    CWidget::SetValue(std::move(value));
    if (GetValue().HasValue()) {
        const std::u16string text = FormatTypedValue(GetValue(), GetDisplayStyle()).value_or(u"");
        m_empty = text.empty();
        if (!m_empty) {
            ShowText(text);
        }
    }
    FitToText(m_empty, m_minimumHeight);
}

void CTextLabel::ShowText(std::u16string_view text) {
    // A label that sizes itself gets its minimum height when it is fitted to the text.
    if (m_minimumHeight != 0 && !GetTextView().AutoHeight()) {
        GetTextView().SetHeight(m_minimumHeight);
        GetView().SetHeight(m_minimumHeight);
    }
    GetTextElement().SetText(text);
}

void CTextLabel::UpdateLook() {
    ApplyForeColor(GetTextView(), Style(GetLook()).textColor);
    ShowBackColor(GetLook());
}

void CTextLabel::OnClick(const MouseEvent&) {
    if (IsEnabled()) {
        UpdateLook();
        InvokeCallback(WIDGET_EVENT_LABEL_CLICK);
    }
}
