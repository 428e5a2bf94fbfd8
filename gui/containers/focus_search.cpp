#include "gui/containers/focus_search.h"

#include "core/text/key_map.h"
#include "gui/app/application.h"
#include "gui/containers/setup_page_container.h"
#include "gui/widget_base/widget.h"

#include <vector>

namespace {

bool IsControl(const CView& view) {
    return view.GetDelegate() && view.Focusable() && view.Active();
}

bool CountsAsOneStop(const CView& view) {
    return view.GetDelegate() && view.GetDelegate()->IsA(CVornSetupPageContainer::TAG);
}

// The stops in reading order: each control, and each view that counts as one stop and holds a control.
void CollectStops(const CView& parent, std::vector<CView*>& stops) {
    for (CView& child : parent.Children()) {
        if (!child.Visible()) {
            continue;
        }
        if (IsControl(child) || (CountsAsOneStop(child) && CView::FindFocusableIn(child))) {
            stops.push_back(&child);
        } else {
            CollectStops(child, stops);
        }
    }
}

} // namespace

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

CView* FindInReadingOrder(const CView& scope, const CView* from, Direction direction) {
    std::vector<CView*> stops;
    CollectStops(scope, stops);
    if (stops.empty()) {
        return nullptr;
    }
    const auto holder = std::find_if(stops.begin(), stops.end(), [&](const CView* stop) {
        return from != nullptr && (from == stop || from->IsDescendantOf(*stop));
    });
    const bool forward = direction == Direction::Forward;
    size_t index = forward ? 0 : stops.size() - 1;
    if (holder != stops.end()) {
        const auto at = static_cast<size_t>(holder - stops.begin());
        index = (at + (forward ? 1 : stops.size() - 1)) % stops.size();
    }
    CView* stop = stops[index];
    return IsControl(*stop) ? stop : CView::FindFocusableIn(*stop);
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
