#pragma once

#include <optional>
#include <span>

#include "forms/ifr/options.h"
#include "forms/text/popups/popup_object.h"

struct LIST_MENU_DESCRIPTOR {
    EFI_HII_HANDLE strings;
    EFI_STRING_ID titleId;
    EFI_STRING_ID legendId;
    std::span<const POST_MENU_ITEM> items;
};

// How the user left a list box.
struct ListBoxOutcome {
    std::optional<size_t> chosen; // nothing after Esc
};

// A scrolling list of a question's options or of menu items. Every index is one into what the caller passed.
class ListBoxObject : public PopupObject {
public:
    // Each replaces the entries and sizes the box anew; the first entry that can be selected then is.
    EFI_STATUS SetOptions(PoolString title, const OPTION_LIST& options);
    EFI_STATUS SetItems(const LIST_MENU_DESCRIPTOR& menu);

    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(ActionObject& action) override;

    // Moves on to the next entry when that one cannot be selected.
    void Select(size_t index);
    void SwapSelectedWith(size_t index);
    size_t Selected() const { return m_selected; }
    bool IsSelectable(size_t index) const;
    size_t RowOfSelected() const { return m_top + 1 + PositionOf(m_selected) - m_firstShown; }
    size_t ListedCount() const { return PositionOf(m_items.size()); }

    // Set by Enter, Esc or an item's hot key, and answered once.
    std::optional<ListBoxOutcome> TakeOutcome() { return std::exchange(m_outcome, std::nullopt); }

private:
    bool IsMenu() const { return m_legendLayout; }
    bool IsListed(size_t index) const { return !IsMenu() || m_items[index].IsListed(); }
    bool IsSeparator(size_t index) const { return IsMenu() && m_items[index].TextId == POST_MENU_TEXT_SEPARATOR; }
    size_t PositionOf(size_t index) const;
    size_t VisibleRows() const { return m_height - 2; }
    bool HasScrollBar() const { return ListedCount() > VisibleRows(); }

    void FinishListLayout();
    void ScrollToSelection();
    void DrawEntry(size_t index, size_t row) const;
    void DrawScrollBar() const;
    void MoveSelection(bool up);
    void MoveSelectionByPage(bool up);
    void ChooseByHotKey(const KEY_CODE_RECORD& key);

    PoolArray<POST_MENU_ITEM> m_items;
    size_t m_selected = 0;
    size_t m_firstShown = 0; // a position among the listed entries
    std::optional<ListBoxOutcome> m_outcome;
};
