#include "gui/widgets/face_widget.h"

#include "gui/base/screen_scale.h"
#include "gui/widgets/widget_defaults.h"

namespace {

constexpr int32_t EDGE_GAP = 2;      // before whichever of icon and face comes first
constexpr int32_t ICON_GAP = 5;      // added to the width of the first to give the place of the second
constexpr int32_t TOTAL_PADDING = 9; // the widget's width beyond icon and text
constexpr Color SELECTED_ALPHA = 0x14000000;
constexpr Color RGB_MASK = 0x00FFFFFF;

void CenterVertically(CView& part, const CView& whole) {
    part.SetY(whole.Height() / 2 - part.Height() / 2);
}

} // namespace

CFaceWidget::CFaceWidget(CView& parent)
    : CLookWidget(parent), m_face(CView::Create(GetInnerView())), m_icon(CView::Create(GetInnerView())),
      m_text(CreateObject<CTextElement>(m_face)) {
    m_text.SetFontSize(ScaleY(WIDGET_FONT_SIZE));
    GetTextView().SetForeColor(WIDGET_DARK_GRAY);
    GetTextView().SetAutoSizeEnabled(true);
    GetTextView().SetAutoHeight(true);
    GetView().SetFocusable(true);
}

void CFaceWidget::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    for (const PROPERTY_LIST_ENTRY& property : properties) {
        ApplyFaceProperty(property);
    }
    ApplyFontTo(m_text);
    KeepViewBackColorAsNormal();
    if (m_textBackColor == 0) {
        m_textBackColor = GetTextView().BackColor();
    }
    m_faceAlpha = m_face.Alpha();
    GetTextView().SetHeight(GetView().Height());
    GetTextView().SetWidth(GetView().Width() - GetTextView().X());
}

void CFaceWidget::ApplyFaceProperty(const PROPERTY_LIST_ENTRY& property) {
    const PropertyValue& value = property.Value;
    switch (property.Code) {
    case PROP_TEXT_ALIGN:
        GetTextView().SetHAlign(value.AsAlignment());
        break;
    case PROP_TEXT_VALIGN:
        GetTextView().SetVAlign(value.AsAlignment());
        break;
    case PROP_AUTO_SIZE:
        GetTextView().SetAutoSizeEnabled(value.AsBool());
        break;
    case PROP_TEXT_X:
        GetTextView().SetX(value.AsInt());
        break;
    case PROP_BUTTON_FACE_AUTO_SIZE:
        m_face.SetAutoSizeEnabled(value.AsBool());
        break;
    case PROP_BUTTON_ICON_SIZE:
        m_icon.SetSize(value.AsInt(), value.AsInt());
        break;
    case PROP_BUTTON_WIDTH:
        m_textWidth = value.AsInt();
        GetView().SetWidth(m_textWidth);
        break;
    case PROP_BUTTON_ICON_PLACEMENT:
        m_iconPlacement = static_cast<ICON_PLACEMENT>(value.AsByte());
        break;
    case PROP_BUTTON_TEXT_BACK_COLOR_FOCUSED:
        m_focusedTextBackColor = value.AsColor();
        break;
    }
}

void CFaceWidget::OnWidthChanged() {
    CWidget::OnWidthChanged();
    m_face.SetWidth(GetInnerView().Width());
}

void CFaceWidget::OnHeightChanged() {
    CWidget::OnHeightChanged();
    m_face.SetHeight(GetInnerView().Height());
}

bool CFaceWidget::HasIcon() const {
    const auto looks = {Look::Normal, Look::Focused, Look::Disabled, Look::Hover, Look::HoverFocused};
    return std::any_of(looks.begin(), looks.end(), [this](Look look) { return Style(look).icon.IsSet(); });
}

bool CFaceWidget::HasIconBesideText() const {
    return m_iconPlacement == ICON_PLACEMENT_LEFT || m_iconPlacement == ICON_PLACEMENT_RIGHT;
}

void CFaceWidget::WrapText(std::u16string_view text) {
    GetTextView().SetWidth(m_textWidth);
    m_text.SetText(text);
}

void CFaceWidget::ShowTextAlone(std::u16string_view text) {
    if (!m_face.AutoSizeEnabled()) {
        m_text.SetText(text);
        return;
    }
    WrapText(text);
    m_face.SetWidth(GetTextView().Width());
    GetView().SetWidth(GetTextView().Width());
}

void CFaceWidget::ShowTextBesideIcon(std::u16string_view text) {
    if (m_face.AutoSizeEnabled()) {
        WrapText(text);
        if (HasIcon()) {
            GetView().SetWidth(m_icon.Width() + GetTextView().Width() + TOTAL_PADDING);
        }
    } else {
        const int32_t room = GetView().Width() - m_icon.Width() - ICON_GAP;
        m_face.SetWidth(room);
        GetTextView().SetWidth(room);
        m_text.SetText(text);
    }

    if (HasIcon()) {
        PlaceIconBesideText();
    } else {
        GetView().SetWidth(GetTextView().Width());
    }
}

void CFaceWidget::PlaceIconBesideText() {
    m_face.SetWidth(GetTextView().Width());
    CView& first = m_iconPlacement == ICON_PLACEMENT_LEFT ? m_icon : m_face;
    CView& second = m_iconPlacement == ICON_PLACEMENT_LEFT ? m_face : m_icon;
    first.SetX(EDGE_GAP);
    second.SetX(first.Width() + ICON_GAP);
    CenterVertically(GetTextView(), GetView());
    if (m_icon.Height() < GetView().Height()) {
        CenterVertically(m_icon, GetView());
    }
}

void CFaceWidget::ShowTextBelowIcon(std::u16string_view text) {
    WrapText(text);
    if (!HasIcon()) {
        return;
    }
    CView& textView = GetTextView();
    GetView().SetSize(m_textWidth, m_icon.Height() + textView.Height());
    m_icon.SetPosition(m_textWidth / 2 - m_icon.Width() / 2, 0);
    m_face.SetPosition(0, m_icon.Height());
    m_face.SetSize(m_textWidth, textView.Height());
    textView.SetPosition(m_textWidth / 2 - textView.Width() / 2, 0);
}

void CFaceWidget::ShowLook(Look look) {
    if (!Style(look).image.ShowOn(m_face)) {
        if (look == Look::Normal && m_face.ShowImage()) {
            m_face.SetShowImage(false);
        }
        ShowBackColor(look);
    }
    if (m_face.Alpha() != m_faceAlpha) {
        m_face.SetAlpha(m_faceAlpha);
    }

    ApplyForeColor(GetTextView(), Style(look).textColor);
    if (look == Look::Focused || look == Look::HoverFocused) {
        ApplyBackColor(GetTextView(), m_focusedTextBackColor);
    } else if (look != Look::Disabled) {
        ReplaceBackColor(GetTextView(), m_textBackColor);
    }
}

void CFaceWidget::ShowSelectedLook(Color textColor) {
    const LookStyle& focused = Style(Look::Focused);
    if (!focused.image.ShowOn(m_face) && focused.backColor != 0) {
        ReplaceBackColor(GetView(), SELECTED_ALPHA | (focused.backColor & RGB_MASK));
    }
    ApplyForeColor(GetTextView(), textColor);
    ApplyBackColor(GetTextView(), m_focusedTextBackColor);
}

void CFaceWidget::ShowIcon(Look look) {
    if (m_iconPlacement != ICON_PLACEMENT_NONE) {
        Style(look).icon.ShowOn(m_icon);
    }
}
