#pragma once

#include "gui/containers/page_container.h"

// The outer page of the setup screens. It hands Left and Right to its tab strip, and reports WIDGET_EVENT_CHILD_FOCUSED
// when a control on one of its inner pages takes the focus.
class CVornSetupPageContainer final : public CPageContainer {
public:
    static constexpr CLASS_TAG TAG = u"CVornSetupPageContainer";

    explicit CVornSetupPageContainer(CView& parent) : CPageContainer(parent) { SetClassTag(TAG); }

    bool HandleKey(uint32_t) override { return false; }
    void OnMessage(GuiMessage message) override;

private:
    void SwitchTab(uint32_t action);
    void ReportFocusedControl();
};
