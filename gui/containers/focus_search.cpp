#include "gui/containers/focus_search.h"

#include "core/text/key_map.h"
#include "gui/app/application.h"
#include "gui/widget_base/widget.h"

CView* FindFocusable(CView* start, Direction direction) {
    return direction == Direction::Forward ? CView::FindNextFocusable(start) : CView::FindPrevFocusable(start);
}

CView* FindFocusableFromEnd(const CView& parent, Direction direction) {
    return FindFocusable(direction == Direction::Forward ? parent.GetFirstChild() : parent.GetLastChild(), direction);
}

CView* FindFocusNeighbor(const CView& container, const CView& items, Direction direction) {
    const CView* current = container.GetFocusContent();
    if (!current) {
        return FindFocusableFromEnd(items, direction);
    }
    return FindFocusable(direction == Direction::Forward ? current->GetNextSibling() : current->GetPrevSibling(),
                         direction);
}

bool FocusNeighbor(const CView& container, const CView& items, Direction direction, bool wrap) {
    CView* target = FindFocusNeighbor(container, items, direction);
    if (!target && wrap) {
        target = FindFocusableFromEnd(items, direction);
    }
    CGuiApplication::GetInstance().SetFocus(target);
    return target != nullptr;
}

void AdoptChildFocus(CView& container) {
    container.SetFocusContent(gFocusedView);
    gFocusedView = &container;
    container.PostMessageUp(GUI_MSG_CHILD_FOCUS_IN);
}

uint32_t KeyActionOf(GuiMessage message) {
    switch (message) {
    case GUI_MSG_KEY_LEFT:
        return ACTION_LEFT;
    case GUI_MSG_KEY_RIGHT:
        return ACTION_RIGHT;
    case GUI_MSG_KEY_UP:
        return ACTION_UP;
    case GUI_MSG_KEY_DOWN:
        return ACTION_DOWN;
    case GUI_MSG_KEY_PAGE_UP:
        return ACTION_PAGE_UP;
    case GUI_MSG_KEY_PAGE_DOWN:
        return ACTION_PAGE_DOWN;
    case GUI_MSG_KEY_TAB:
        return ACTION_NEXT_FIELD;
    case GUI_MSG_KEY_HOME:
        return ACTION_HOME;
    case GUI_MSG_KEY_END:
        return ACTION_END;
    default:
        return ACTION_NONE;
    }
}

void RestoreSiblingOrder(CView& view) {
    CView* parent = view.GetParent();
    if (parent && parent->GetLayout()) {
        parent->GetLayout()->ApplyItemOrder(*parent);
    }
    view.PostMessageUp(GUI_MSG_REORDER);
}

bool OfferKeyToAncestors(CView& view, uint32_t action) {
    const CViewHold hold(&view);
    for (CView* ancestor = view.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor->HandleKey(action)) {
            return true;
        }
    }
    return false;
}
