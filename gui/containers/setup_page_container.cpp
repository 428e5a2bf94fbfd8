/*
 * Routes the messages of the outer page: arrows go to the tab strip, Tab goes to the parent, and a
 * focus message becomes a report to the owner. Messages without a case stop here.
 */
#include "gui/containers/setup_page_container.h"

#include "gui/containers/horizontal_list.h"

void CVornSetupPageContainer::OnMessage(GuiMessage message) {
    switch (message) {
    case GUI_MSG_KEY_LEFT:
    case GUI_MSG_KEY_RIGHT:
        SwitchTab(KeyActionOf(message));
        break;
    case GUI_MSG_KEY_TAB:
        GetView().PostMessageUp(message);
        break;
    case GUI_MSG_CHILD_FOCUS_IN:
        AdoptChildFocus(GetView());
        GetView().UpdateHotTrack();
        ReportFocusedControl();
        break;
    default:
        break;
    }
}

void CVornSetupPageContainer::SwitchTab(uint32_t action) {
    // The first horizontal list among the direct children gets the key; without one, the key has
    // no effect.
    for (CView& child : GetView().Children()) {
        if (child.GetDelegate() && child.GetDelegate()->IsA(CHorizontalListContainer::TAG)) {
            child.HandleKey(action);
            return;
        }
    }
}

void CVornSetupPageContainer::ReportFocusedControl() {
    const CView* view = GetView().GetFocusContent();
    // Focus on the tab strip ends here, as it is no page.
    if (!view || !view->GetDelegate() || !view->GetDelegate()->IsA(CPageContainer::TAG)) {
        return;
    }
    // Follows the chain of focus down to the innermost view, whose widget supplies the reported
    // context.
    while (view->GetFocusContent()) {
        view = view->GetFocusContent();
    }
    if (const CWidget* control = view->GetWidget()) {
        InvokeCallback(WIDGET_EVENT_CHILD_FOCUSED, TypedValue::From(control->GetOwnerContext()));
    }
}
