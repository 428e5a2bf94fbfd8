#include "gui/containers/popup_page.h"

void CPopupPage::ApplyProperties(PropertyList properties) {
    CPageContainer::ApplyProperties(properties);
    for (const auto& [code, value] : properties) {
        if (code == PROP_PAGE_TIMER) {
            m_secondTimer = StartTimer(value.AsByte());
        }
    }
}

void CPopupPage::OnMessage(GuiMessage message) {
    CView& view = GetView();
    switch (message) {
    case GUI_MSG_KEY_LEFT:
    case GUI_MSG_KEY_UP:
        FocusAlongReadingOrder(Direction::Backward);
        break;
    case GUI_MSG_KEY_RIGHT:
    case GUI_MSG_KEY_DOWN:
    case GUI_MSG_KEY_TAB:
        FocusAlongReadingOrder(Direction::Forward);
        break;
    case GUI_MSG_CHILD_FOCUS_IN:
        AdoptChildFocus(view);
        view.UpdateHotTrack();
        break;
    default:
        break;
    }
}
