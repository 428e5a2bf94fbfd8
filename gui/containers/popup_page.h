#pragma once

#include "gui/containers/page_container.h"

// The frame of a dialog: the arrow keys and Tab that its children pass on go round every control in it, in reading
// order, and never leave it. Tab, Right and Down go forwards; Left and Up backwards.
class CPopupPage final : public CPageContainer {
public:
    explicit CPopupPage(CView& parent) : CPageContainer(parent) {}

    // PROP_PAGE_TIMER starts a second timer beside the page's own, so the owner gets two ticks in each period.
    void ApplyProperties(PropertyList properties) override;
    void OnMessage(GuiMessage message) override;

protected:
    bool GoesRoundAllControls() const override { return true; }

private:
    CTimerHandle m_secondTimer;
};
