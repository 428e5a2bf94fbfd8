#include "gui/widgets/slide_switch.h"

#include "gui/base/screen_scale.h"
#include "gui/widgets/picture_codes.h"
#include "gui/widgets/widget_defaults.h"
#include "platform/text.h"
#include "resources/strings/widgets.h"

namespace {

constexpr int32_t LABEL_FONT_SIZE = 14;

// The codes of a look's "on" picture. Each is followed by the code for its "off" picture.
struct LookCodes {
    Look look;
    PropertyCode file;
    PropertyCode set;
    PropertyCode id;
};

constexpr LookCodes PICTURE_CODES[] = {
    {Look::Normal, PROP_SWITCH_ON_FILE, PROP_SWITCH_ON_SET, PROP_SWITCH_ON_ID},
    {Look::Focused, PROP_SWITCH_ON_FILE_FOCUSED, PROP_SWITCH_ON_SET_FOCUSED, PROP_SWITCH_ON_ID_FOCUSED},
    {Look::Disabled, PROP_SWITCH_ON_FILE_DISABLED, PROP_SWITCH_ON_SET_DISABLED, PROP_SWITCH_ON_ID_DISABLED},
    {Look::Hover, PROP_SWITCH_ON_FILE_HOVER, PROP_SWITCH_ON_SET_HOVER, PROP_SWITCH_ON_ID_HOVER},
    {Look::HoverFocused, PROP_SWITCH_ON_FILE_HOVER_FOCUSED, PROP_SWITCH_ON_SET_HOVER_FOCUSED,
     PROP_SWITCH_ON_ID_HOVER_FOCUSED},
};

CTextElement& CreateLabel(CView& face) {
    auto& label = CreateObject<CTextElement>(face);
    label.SetFontSize(ScaleY(LABEL_FONT_SIZE));
    label.SetHorizontalAlign(ALIGN_CENTER);
    label.GetView().SetForeColor(WIDGET_ACCENT);
    return label;
}

} // namespace

CSlideSwitch::CSlideSwitch(CView& parent)
    : CLookWidget(parent), m_face(CView::Create(GetInnerView())), m_leftLabel(CreateLabel(m_face)),
      m_rightLabel(CreateLabel(m_face)) {}

void CSlideSwitch::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    for (const PROPERTY_LIST_ENTRY& property : properties) {
        if (property.Code == PROP_SWITCH_LABEL_MODE) {
            m_labelMode = property.Value.AsByte();
        } else {
            ApplyPictureProperty(property);
        }
    }
    m_leftLabel.GetView().SetVisible(m_labelMode != SWITCH_LABELS_NONE);
    m_rightLabel.GetView().SetVisible(m_labelMode != SWITCH_LABELS_NONE);
    NameLabels(STRING_SWITCH_ON, STRING_SWITCH_OFF);
    UpdateLook();
}

void CSlideSwitch::ApplyPictureProperty(const PROPERTY_LIST_ENTRY& property) {
    for (const LookCodes& codes : PICTURE_CODES) {
        Pictures& pictures = PicturesOf(codes.look);
        ApplyPictureCode(pictures.on, property, {codes.file, codes.set, codes.id});
        ApplyPictureCode(pictures.off, property, {codes.file + 1, codes.set + 1, codes.id + 1});
    }
}

void CSlideSwitch::SetValue(TypedValue value) {
    CWidget::SetValue(std::move(value));
    if (GetValue().HasValue()) {
        m_on = GetValue().As<uint8_t>() != 0;
    }
    NameLabels(STRING_SWITCH_ON_CAPITALS, STRING_SWITCH_OFF_CAPITALS);
}

// The first call chooses the strings for the widget's life ("On" or "ON"); they are read again whenever the language of
// the setup has changed since.
void CSlideSwitch::NameLabels(EFI_STRING_ID onText, EFI_STRING_ID offText) {
    if (m_labelMode == SWITCH_LABELS_NONE) {
        return;
    }
    if (m_leftText == INVALID_STRING_ID) {
        const bool onOff = m_labelMode == SWITCH_LABELS_ON_OFF;
        m_leftText = onOff ? onText : STRING_SWITCH_PWM;
        m_rightText = onOff ? offText : STRING_SWITCH_DC;
    } else if (m_labelLanguage == gCachedPlatformLanguage) {
        return;
    }
    m_labelLanguage = gCachedPlatformLanguage;
    m_leftLabel.SetText(TextView(GetEngineString(m_leftText)));
    m_rightLabel.SetText(TextView(GetEngineString(m_rightText)));
}

void CSlideSwitch::UpdateLook() {
    const Look look = GetLookOrDimmed();
    // A look without pictures of its own must still show which way the switch stands.
    const bool shown = ShowPictureOf(look) || (look == Look::HoverFocused && ShowPictureOf(Look::Focused)) ||
                       ShowPictureOf(Look::Normal);
    if (!shown) {
        PicturesOf(Look::Normal).off.ShowOn(m_face);
    }
    ApplyForeColor(m_leftLabel.GetView(), Style(look).textColor);
    ApplyForeColor(m_rightLabel.GetView(), Style(look).textColor);
}

bool CSlideSwitch::ShowPictureOf(Look look) {
    const Pictures& pictures = PicturesOf(look);
    const bool usable = look == Look::Normal || (pictures.on.IsSet() && pictures.off.IsSet());
    return usable && (m_on ? pictures.on : pictures.off).ShowOn(m_face);
}

void CSlideSwitch::Toggle() {
    if (GetView().Focusable()) {
        InvokeCallback(WIDGET_EVENT_CLICK, TypedValue::From(uint32_t{!m_on}));
    }
}

void CSlideSwitch::OnClick(const MouseEvent& event) {
    const int32_t middle = GetView().Width() / 2;
    if (IsEnabled() && (m_on ? event.x > middle : event.x < middle)) {
        Toggle();
    }
}

void CSlideSwitch::OnMouseEnter(const MouseEvent& event) {
    if (IsEnabled() && !IsHovered()) {
        OnMouseEnterAndLook(event);
        ReportPointerEnter();
    }
}

void CSlideSwitch::OnMouseLeave(const MouseEvent& event) {
    if (IsEnabled()) {
        OnMouseLeaveAndLook(event);
        ReportPointerLeave();
    }
}

void CSlideSwitch::OnWidthChanged() {
    CWidget::OnWidthChanged();
    const int32_t width = GetInnerView().Width();
    m_face.SetWidth(width);
    m_leftLabel.GetView().SetWidth(width / 2);
    m_rightLabel.GetView().SetWidth(width / 2);
    m_rightLabel.GetView().SetX(width / 2);
}

void CSlideSwitch::OnHeightChanged() {
    CWidget::OnHeightChanged();
    for (CView* part : {&m_face, &m_leftLabel.GetView(), &m_rightLabel.GetView()}) {
        part->SetHeight(GetInnerView().Height());
    }
}
