#include "gui/containers/horizontal_list.h"

#include "core/text/key_map.h"
#include "gui/app/application.h"
#include "gui/widgets/widget_properties.h"

CHorizontalListContainer::CHorizontalListContainer(CView& parent)
    : CScrollingWidget(parent, DragAxis::Both), m_layout(m_pane.CreateLayout<CLinearLayout>(X_AXIS.vertical)) {
    SetClassTag(TAG);
    m_pane.SetAutoSizeEnabled(true);
    m_pane.SetAutoWidth(true);
}

void CHorizontalListContainer::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    for (const auto& [code, value] : properties) {
        if (code == PROP_LIST_ACTIVATE_ON_FOCUS) {
            m_activateOnFocus = value.AsBool();
        } else if (code == PROP_LIST_NO_WRAP) {
            m_wrap = !value.AsBool();
        }
    }
    m_layout.SetStart(ScaleX(GetContainerParameters().listStart));
    m_layout.SetSpacing(GetSpacing());
    m_pane.RunLayout();
}

bool CHorizontalListContainer::HandleKey(uint32_t action) {
    switch (action) {
    case ACTION_LEFT:
    case ACTION_UP:
        return MoveFocus(Direction::Backward);
    case ACTION_RIGHT:
    case ACTION_DOWN:
        return MoveFocus(Direction::Forward);
    case ACTION_HOME:
        return FocusEndOfOrder(Direction::Backward, X_AXIS, GetSpacing());
    case ACTION_END:
        return FocusEndOfOrder(Direction::Forward, X_AXIS, GetSpacing());
    default:
        return false;
    }
}

bool CHorizontalListContainer::MoveFocus(Direction direction) {
    WeakRef<CView> target = FindFocusNeighbor(GetView(), m_pane, direction);
    ScrollEdge edge = EdgeOf(direction);
    if (!target && m_wrap) {
        target = FindFocusableFromEnd(m_pane, direction);
        edge = edge == ScrollEdge::Leading ? ScrollEdge::Trailing : ScrollEdge::Leading;
    }
    if (!target) {
        if (!m_wrap && direction == Direction::Backward) {
            GetView().PostMessageUp(GUI_MSG_KEY_LEFT);
        }
        return false;
    }

    Reveal(*target, X_AXIS, edge, GetSpacing());
    CGuiApplication::GetInstance().SetFocus(target);
    if (m_activateOnFocus && target) {
        target->HandleKey(ACTION_SELECT);
    }
    return true;
}

void CHorizontalListContainer::OnMessage(GuiMessage message) {
    if (message == GUI_MSG_KEY_LEFT || message == GUI_MSG_KEY_RIGHT) {
        HandleKey(KeyActionOf(message));
    } else if (message == GUI_MSG_CHILD_FOCUS_IN) {
        AdoptChildFocus(GetView());
        GetView().UpdateHotTrack();
    } else {
        GetView().PostMessageUp(message);
    }
}
