#include "gui/widgets/text_field.h"

#include "gui/keyboard/soft_keyboard.h"
#include "gui/widgets/widget_properties.h"

void CTextField::ApplyProperties(PropertyList properties) {
    CTextWidget::ApplyProperties(properties);
    for (const auto& [code, value] : properties) {
        if (code == PROP_TEXT_X) {
            GetTextView().SetX(value.AsInt());
        }
    }
    ApplyForeColor(GetTextView(), Style(Look::Normal).textColor);
    KeepViewBackColorAsNormal();
}

bool CTextField::HoldsNumber() const {
    return ReadTypedInteger(TypedValue::From(uint64_t{0}), GetDisplayStyle()).has_value();
}

void CTextField::SetDisplayStyle(DisplayStyle style) {
    CWidget::SetDisplayStyle(style);
    m_minLength = 0;
    m_maxLength = 0;
    const auto* range = std::get_if<NumberRange>(&GetData());
    const auto* limits = std::get_if<StringLimits>(&GetData());
    if (range && HoldsNumber()) {
        TakeNumberLengths(*range);
    } else if (limits && (style == DISPLAY_STYLE_STRING || style == DISPLAY_STYLE_PASSWORD)) {
        m_minLength = limits->minimumLength;
        m_maxLength = limits->maximumLength;
    }
}

void CTextField::TakeNumberLengths(const NumberRange& range) {
    m_numberFormat = range.format;
    m_minLength = CountTypedDigits(TypedValue::From(range.minimum), range.format, GetDisplayStyle());
    m_maxLength = CountTypedDigits(TypedValue::From(range.maximum), range.format, GetDisplayStyle());
    // Below zero the texts grow longer again, so the minimum does not have the shortest one.
    if (range.format == NUMBER_FORMAT_SIGNED && static_cast<int64_t>(range.minimum) < 0) {
        m_maxLength = std::max(m_minLength, m_maxLength);
        m_minLength = 1;
    }
}

void CTextField::TakeValue(TypedValue value) {
    CWidget::SetValue(std::move(value));
    if (GetValue().HasValue()) {
        m_committedText = FormatTypedValue(GetValue(), GetDisplayStyle(), m_numberFormat);
    }
    RestoreCommittedText();
}

void CTextField::RestoreCommittedText() {
    m_editText = m_committedText.value_or(u"").substr(0, m_maxLength);
}

bool CTextField::IsOnSoftKeyboard(const MouseEvent& event) {
    const CView* window = GetSoftKeyboardView();
    return window && event.hitView && (event.hitView == window || event.hitView->IsDescendantOf(*window));
}
