#include "gui/widgets/clock.h"

#include "core/strings/hii_strings.h"
#include "core/strings/weekday_names.h"
#include "gui/base/screen_scale.h"
#include "gui/widgets/widget_defaults.h"
#include "platform/calendar.h"
#include "platform/text.h"
#include "platform/uefi/services.h"

namespace {

// In design units.
struct TextGeometry {
    int32_t fontSize;
    int32_t x;
    int32_t width;
    int32_t height;
};

constexpr TextGeometry SMALL_TEXT = {.fontSize = 12, .x = 0, .width = 70, .height = 15};
constexpr TextGeometry LARGE_TEXT = {.fontSize = 32, .x = 70, .width = 82, .height = 36};
constexpr int32_t BUTTON_X = 152;
constexpr int32_t BUTTON_SIZE = 18;
constexpr int32_t DATE_SHIFT = 4;
constexpr int32_t TIME_SHIFT = -2;
constexpr std::u16string_view DATE_PLACEHOLDER = u"20130101";

CTextElement& CreateText(CView& parent, const TextGeometry& geometry) {
    auto& text = CreateObject<CTextElement>(parent);
    text.SetFontSize(ScaleY(geometry.fontSize));
    text.SetMultiLine(false);
    text.SetWordWrap(false);
    text.GetView().SetForeColor(WIDGET_WHITE);
    text.GetView().SetX(ScaleX(geometry.x));
    text.GetView().SetSize(ScaleX(geometry.width), ScaleY(geometry.height));
    return text;
}

void CenterAt(CTextElement& text, int32_t y) {
    text.GetView().SetY(y - text.GetView().Height() / 2);
}

// The clock is read ten times a second, but must not cause a paint while the reading stands still.
void ShowIfChanged(CTextElement& element, std::u16string_view text) {
    if (element.GetText() != text) {
        element.SetText(text);
    }
}

std::u16string WeekdayName(uint8_t day) {
    // gWeekdayNames stand in when the driver's strings lack a day.
    const PoolString text = GetEngineString(WEEKDAY_STRING_IDS[day]);
    return text && text[0] != 0 ? std::u16string(TextView(text)) : std::u16string(gWeekdayNames[day]);
}

} // namespace

CClock::CClock(CView& parent)
    : CLookWidget(parent), m_date(CreateText(GetView(), SMALL_TEXT)), m_time(CreateText(GetView(), LARGE_TEXT)),
      m_weekday(CreateText(GetView(), SMALL_TEXT)), m_button(CreateObject<CPushButton>(GetView())),
      m_timer(CTimerService::GetInstance().AddCallbackTimer(GetView(), 1, [this] { OnTick(); })) {
    m_button.GetView().SetX(ScaleX(BUTTON_X));
    m_button.GetView().SetSize(ScaleX(BUTTON_SIZE), ScaleY(BUTTON_SIZE));
    m_button.SetOwnerContext(this);
    m_button.SetCallback([this](void*, WidgetEvent& event) {
        if (event.code == WIDGET_EVENT_CLICK) {
            Activate();
        }
    });
    GetView().SetFocusable(true);
}

void CClock::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    ShowButtonIcon(properties);
    if (const auto& font = GetFont().id) {
        for (CTextElement* text : {&m_date, &m_time, &m_weekday}) {
            text->SetFontId(*font);
        }
    }
    OnTick();
    m_date.SetText(DATE_PLACEHOLDER);

    const int32_t height = GetView().Height();
    CenterAt(m_date, height / 4 + ScaleY(DATE_SHIFT));
    CenterAt(m_time, height / 2 + ScaleY(TIME_SHIFT));
    CenterAt(m_weekday, 3 * height / 4);
}

// The button has one picture for all looks: the icon that the list names last.
void CClock::ShowButtonIcon(PropertyList properties) {
    for (const PROPERTY_LIST_ENTRY& property : properties) {
        if (property.Code == PROP_ICON_ID) {
            Style(Look::Normal).icon.ShowOn(m_button.GetView());
        } else if (property.Code == PROP_ICON_ID_FOCUSED) {
            Style(Look::Focused).icon.ShowOn(m_button.GetView());
        } else if (property.Code == PROP_ICON_ID_DISABLED) {
            Style(Look::Disabled).icon.ShowOn(m_button.GetView());
        }
    }
}

void CClock::OnTick() {
    EFI_TIME now{};
    if (EFI_ERROR(gRT->GetTime(&now, nullptr))) {
        return;
    }
    ShowIfChanged(m_date, FormatTypedValue(TypedValue::From(now), DISPLAY_STYLE_DATE).value_or(u""));
    ShowIfChanged(m_time, FormatTypedTime(now, DISPLAY_STYLE_TIME_HM));
    // The name is looked up again only when the day or the language of the setup changes.
    const uint8_t day = DayOfWeek(now);
    if (day != m_shownDay || m_shownLanguage != gCachedPlatformLanguage) {
        m_shownDay = day;
        m_shownLanguage = gCachedPlatformLanguage;
        ShowIfChanged(m_weekday, WeekdayName(day));
    }
}

void CClock::SetState(WidgetState state) {
    CWidget::SetState(state);
    m_button.SetState(state);
}

void CClock::UpdateLook() {
    const Look look = IsHovered() ? Look::Hover : IsFocused() ? Look::Focused : Look::Normal;
    for (CTextElement* text : {&m_date, &m_time, &m_weekday}) {
        ApplyForeColor(text->GetView(), Style(look).textColor);
    }
}

void CClock::OnMouseEnter(const MouseEvent& event) {
    if (IsEnabled() && !IsHovered()) {
        OnMouseEnterAndLook(event);
        CUIObject::OnMouseEnter(event);
    }
}

void CClock::OnMouseLeave(const MouseEvent& event) {
    if (IsEnabled()) {
        OnMouseLeaveAndLook(event);
        CUIObject::OnMouseLeave(event);
    }
}
