#pragma once

#include "gui/app/timer_service.h"
#include "gui/containers/focus_search.h"
#include "gui/widget_base/widget.h"
#include "gui/widgets/widget_properties.h"

enum class PageTransition { SlideIn, FadeOut };

// Holds one page and moves the focus among its controls. It reports WIDGET_EVENT_TICK from its timers, and every key
// that nothing else used with the key action as the event code.
class CPageContainer : public CWidget {
public:
    static constexpr CLASS_TAG TAG = u"CPageContainer";

    explicit CPageContainer(CView& parent);

    // Slides the page in from the right to where it stood at its first transition, or shows it and fades it away.
    void StartTransition(PageTransition transition);
    // Brings a running transition to its end at once.
    void StopTransition();

    void ApplyProperties(PropertyList properties) override;
    CView* GetContentView() override { return &GetView(); }
    bool HandleKey(uint32_t action) override;
    void OnMessage(GuiMessage message) override;
    void OnTimer(uint32_t) override { InvokeCallback(WIDGET_EVENT_TICK); }
    void OnRemoved() override;

    // Whether a dialog, which goes round all its controls with the arrow keys, holds the view.
    static bool LiesInADialog(const CView& view);

protected:
    // A dialog: every arrow key that comes up to it goes round all its controls.
    virtual bool GoesRoundAllControls() const { return false; }
    CTimerHandle StartTimer(uint32_t periodTicks);
    // To the next or previous control in reading order among all that the page holds; after the last, the first.
    void FocusAlongReadingOrder(Direction direction);

private:
    static bool FocusInOrder(FocusTarget target, FocusTarget afterWrap);
    static void FocusLast();
    bool CyclesWithTab() const { return m_keyMode == PAGE_KEYS_TAB_CYCLES || m_keyMode >= PAGE_KEYS_DIALOG; }
    void OnVerticalKey(GuiMessage message);
    void OnArrowKey(GuiMessage message, Direction direction);
    void OnTransitionStep(double progress);
    void OnTransitionEnd();

    CAnimation m_animation;
    PageTransition m_transition = PageTransition::SlideIn;
    std::optional<Point> m_home;
    uint32_t m_keyMode = PAGE_KEYS_PASS_AT_ENDS;
    CTimerHandle m_timer;
};
