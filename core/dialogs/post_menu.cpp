#include "core/dialogs/post_menu.h"

#include <algorithm>
#include <optional>

#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "forms/text/popups/list_box_object.h"

POST_MENU_ITEM* gCurrentMenuItems = nullptr;

namespace {

class ListMenu {
public:
    explicit ListMenu(const LIST_MENU_DESCRIPTOR& menu) : m_menu(menu) {}

    EFI_STATUS Run(uint16_t& selection);

private:
    std::optional<EFI_STATUS> HandleAction(ActionObject& action, uint16_t& selection);
    std::optional<EFI_STATUS> MenuItemChosen(uint16_t index);
    std::optional<EFI_STATUS> SyncMenuAfterSelection();
    bool IsAbortKey(const ActionObject& action) const;
    bool IsEscape(const ActionObject& action) const;

    LIST_MENU_DESCRIPTOR m_menu;
    ListBoxObject m_list;
};

EFI_STATUS ListMenu::Run(uint16_t& selection) {
    if (const EFI_STATUS status = m_list.SetItems(m_menu); EFI_ERROR(status)) {
        return status;
    }
    if (m_list.IsSelectable(selection)) {
        m_list.Select(selection);
    }

    ActionObject action;
    std::optional<EFI_STATUS> outcome;
    while (!outcome) {
        m_list.Draw();
        FlushScreen();
        if (action.NextAction()) {
            outcome = HandleAction(action, selection);
        }
    }
    return *outcome;
}

// Answers the menu's result once it has one.
std::optional<EFI_STATUS> ListMenu::HandleAction(ActionObject& action, uint16_t& selection) {
    selection = m_list.Selected();
    if (IsAbortKey(action)) {
        return EFI_ABORTED;
    }
    m_list.HandleAction(action);
    if (const auto outcome = m_list.TakeOutcome(); outcome && outcome->chosen) {
        selection = *outcome->chosen;
        return MenuItemChosen(selection);
    }
    return std::nullopt;
}

// Items with abort keys take the place of Esc.
bool ListMenu::IsAbortKey(const ActionObject& action) const {
    bool hasAbortKeys = false;
    for (const POST_MENU_ITEM& item : m_menu.items) {
        if (item.Kind == POST_MENU_ABORT_KEY) {
            hasAbortKeys = true;
            if (action.IsKey() && KeyMatches(action.Key(), item.HotKey)) {
                return true;
            }
        }
    }
    return !hasAbortKeys && IsEscape(action);
}

bool ListMenu::IsEscape(const ActionObject& action) const {
    const ActionCode code = action.Code();
    if (!action.IsMouse()) {
        return code == ACTION_ESCAPE;
    }
    return gPostState == POST_STATE_SETUP_RUNNING && !m_list.Contains(action.Mouse()) &&
           (code == ACTION_ESCAPE || code == ACTION_CLICK);
}

std::optional<EFI_STATUS> ListMenu::MenuItemChosen(uint16_t index) {
    const POST_MENU_ITEM item = m_menu.items[index];
    if (!item.Callback) {
        return EFI_SUCCESS;
    }
    // The callback may show a menu of its own.
    POST_MENU_ITEM* const shownItems = gCurrentMenuItems;
    item.Callback(item.Context, &m_list, &index, nullptr);
    gCurrentMenuItems = shownItems;
    return SyncMenuAfterSelection();
}

// Takes over whatever a callback changed. Hiding the current item and dropping its callback ends the menu.
std::optional<EFI_STATUS> ListMenu::SyncMenuAfterSelection() {
    const size_t selected = m_list.Selected();
    const POST_MENU_ITEM& current = m_menu.items[selected];
    if (const EFI_STATUS status = m_list.SetItems(m_menu); EFI_ERROR(status)) {
        return status;
    }
    if ((!current.IsListed() && !current.Callback) || m_list.ListedCount() == 0) {
        return EFI_SUCCESS;
    }
    m_list.Select(selected);
    return std::nullopt;
}

} // namespace

EFI_STATUS TextListMenu(EFI_HII_HANDLE strings, EFI_STRING_ID titleId, EFI_STRING_ID legendId, POST_MENU_ITEM* items,
                        uint16_t count, uint16_t* selection) {
    if (!items || !selection) {
        return EFI_INVALID_PARAMETER;
    }
    for (POST_MENU_ITEM& item : std::span(items, count)) {
        if (item.TextId == POST_MENU_TEXT_NOT_SHOWN && item.Kind != POST_MENU_ABORT_KEY) {
            item.Kind = POST_MENU_HIDDEN;
        }
    }
    if (std::none_of(items, items + count, [](const POST_MENU_ITEM& item) { return item.IsListed(); })) {
        return EFI_UNSUPPORTED;
    }
    if (!ActionObject::HasKeyboard()) {
        return EFI_NOT_READY;
    }
    gCurrentMenuItems = items;
    return ListMenu({strings ? strings : ENGINE_PACKAGE, titleId, legendId, {items, count}}).Run(*selection);
}
