#include "gui/widgets/text_widget.h"

#include "gui/base/screen_scale.h"
#include "gui/widgets/widget_defaults.h"
#include "gui/widgets/widget_properties.h"

CTextWidget::CTextWidget(CView& parent) : CLookWidget(parent), m_text(CreateObject<CTextElement>(GetInnerView())) {
    m_text.SetFontSize(ScaleY(WIDGET_FONT_SIZE));
}

void CTextWidget::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    for (const auto& [code, value] : properties) {
        if (code == PROP_TEXT_ALIGN) {
            m_text.SetHorizontalAlign(value.AsAlignment());
        }
    }
    ApplyFontTo(m_text);
}

void CTextWidget::OnWidthChanged() {
    CWidget::OnWidthChanged();
    if (!GetTextView().AutoWidth()) {
        GetTextView().SetWidth(GetInnerView().Width());
    }
}

void CTextWidget::OnHeightChanged() {
    CWidget::OnHeightChanged();
    if (!GetTextView().AutoHeight()) {
        GetTextView().SetHeight(GetInnerView().Height());
    }
}

void CTextWidget::KeepTextOnOneLine() {
    m_text.SetMultiLine(false);
    m_text.SetWordWrap(false);
}

void CTextWidget::ApplyTextInsets(PropertyList properties) {
    for (const auto& [code, value] : properties) {
        if (code == PROP_TEXT_X) {
            GetTextView().SetX(value.AsInt());
        } else if (code == PROP_TEXT_RIGHT_INSET) {
            m_text.SetWidthReduction(value.AsInt());
        }
    }
}

void CTextWidget::FitToText(bool empty, int32_t minimumHeight) {
    const CView& text = GetTextView();
    if (text.AutoHeight()) {
        GetView().SetHeight(empty ? 0 : std::max(text.Height() + 2 * GetInnerInset().y, minimumHeight));
    }
    if (text.AutoWidth()) {
        GetView().SetWidth(empty ? 0 : text.Width() + 2 * GetInnerInset().x);
    }
}
