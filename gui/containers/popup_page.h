#pragma once

#include "gui/containers/page_container.h"

// The frame of a dialog: the arrow keys and Tab circle through its children and never leave it.
class CPopupPage final : public CPageContainer {
public:
    explicit CPopupPage(CView& parent) : CPageContainer(parent) {}

    // PROP_PAGE_TIMER starts a second timer beside the page's own, so the owner gets two ticks in each period.
    void ApplyProperties(PropertyList properties) override;
    void OnMessage(GuiMessage message) override;

private:
    CTimerHandle m_secondTimer;
};
