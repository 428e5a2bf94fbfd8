#pragma once

#include "core/strings/hii_strings.h"
#include "gui/app/timer_service.h"
#include "gui/widgets/push_button.h"
#include "platform/calendar.h"

// Date, weekday and time of the real-time clock, with a small button. A click on any of it reports WIDGET_EVENT_CLICK.
class CClock final : public CLookWidget {
public:
    explicit CClock(CView& parent);

    std::u16string_view GetDateText() const { return m_date.GetText(); }
    std::u16string_view GetTimeText() const { return m_time.GetText(); }
    std::u16string_view GetWeekdayText() const { return m_weekday.GetText(); }

    void ApplyProperties(PropertyList properties) override;
    void SetState(WidgetState state) override;
    CView* GetContentView() override { return &m_date.GetView(); }
    void Activate() override { Report(WIDGET_EVENT_CLICK); }
    void UpdateLook() override;
    void OnClick(const MouseEvent&) override { Activate(); }
    void OnMouseEnter(const MouseEvent& event) override;
    void OnMouseLeave(const MouseEvent& event) override;
    bool HandleKey(uint32_t action) override { return HandleKeyWithActivate(action); }

private:
    void ShowButtonIcon(PropertyList properties);
    void OnTick();

    CTextElement& m_date;
    CTextElement& m_time;
    CTextElement& m_weekday;
    CPushButton& m_button;
    CTimerHandle m_timer;
    uint8_t m_shownDay = DAYS_IN_WEEK;
    LanguageCode m_shownLanguage{};
};
