#include "forms/text/popups/list_box_object.h"

#include <algorithm>

#include "core/text/color_escapes.h"
#include "core/text/text_drawing.h"
#include "core/text/text_layout.h"

namespace {

constexpr size_t ENTRY_SCREEN_MARGIN = 6;
constexpr size_t SPARE_SCREEN_ROWS = 10;
constexpr size_t BOX_PADDING = 4;
constexpr size_t TITLE_PADDING = 7;
constexpr size_t LEGEND_PADDING = 4;

} // namespace

EFI_STATUS ListBoxObject::SetOptions(PoolString title, const OPTION_LIST& options) {
    if (!m_items.Resize(options.Options.size())) {
        return EFI_OUT_OF_RESOURCES;
    }
    for (size_t index = 0; index < m_items.size(); index++) {
        m_items[index].TextId = options.Options[index].Token;
    }
    m_record.HiiHandle = options.StringPackage;
    m_title = StripColorEscapes(title.get());
    FinishListLayout();
    return EFI_SUCCESS;
}

EFI_STATUS ListBoxObject::SetItems(const LIST_MENU_DESCRIPTOR& menu) {
    if (!m_items.Resize(menu.items.size())) {
        return EFI_OUT_OF_RESOURCES;
    }
    std::copy(menu.items.begin(), menu.items.end(), m_items.begin());
    m_legendLayout = true;
    m_record.HiiHandle = menu.strings;
    m_title = GetString(menu.titleId);
    m_legend = GetString(menu.legendId);
    FinishListLayout();
    return EFI_SUCCESS;
}

void ListBoxObject::FinishListLayout() {
    size_t width = std::max(m_title ? TextColumns(TextView(m_title)) + TITLE_PADDING : 0,
                            m_legend ? WidestLineColumns(TextView(m_legend)) + LEGEND_PADDING : 0);
    for (size_t index = 0; index < m_items.size(); index++) {
        if (IsListed(index)) {
            width = std::max(width, TextColumns(TextView(GetString(m_items[index].TextId))));
        }
    }
    m_height = std::min(ListedCount() + 2, gScreenRows - SPARE_SCREEN_ROWS);
    m_width = std::min(width, gScreenColumns - ENTRY_SCREEN_MARGIN) + BOX_PADDING + (HasScrollBar() ? 1 : 0);
    m_firstShown = 0;
    Select(0);

    // A box that was larger before must not show around this one.
    if (m_savedScreen) {
        RestoreScreenArea(*m_savedScreen, 0, 0, gScreenColumns, gScreenRows);
    }
    SaveScreenBehind();
}

size_t ListBoxObject::PositionOf(size_t index) const {
    size_t position = 0;
    for (size_t before = 0; before < index; before++) {
        position += IsListed(before) ? 1 : 0;
    }
    return position;
}

bool ListBoxObject::IsSelectable(size_t index) const {
    return index < m_items.size() && IsListed(index) && !IsSeparator(index) && m_items[index].Kind != POST_MENU_GRAYED;
}

void ListBoxObject::Select(size_t index) {
    m_selected = index < m_items.size() ? index : 0;
    if (!IsSelectable(m_selected)) {
        MoveSelection(false);
    }
}

void ListBoxObject::SwapSelectedWith(size_t index) {
    std::swap(m_items[m_selected], m_items[index]);
    m_selected = index;
}

EFI_STATUS ListBoxObject::Draw() {
    PopupObject::Draw();
    if (HasScrollBar()) {
        ScrollToSelection();
        DrawScrollBar();
    }
    size_t position = 0;
    for (size_t index = 0; index < m_items.size() && position < m_firstShown + VisibleRows(); index++) {
        if (IsListed(index) && position++ >= m_firstShown) {
            DrawEntry(index, m_top + position - m_firstShown);
        }
    }
    return EFI_SUCCESS;
}

// A step scrolls by one row. A jump downwards puts the selection on top, if a whole page follows it.
void ListBoxObject::ScrollToSelection() {
    const size_t position = std::min(PositionOf(m_selected), ListedCount() - 1);
    const size_t end = m_firstShown + VisibleRows();
    if (position < m_firstShown || (position > end && position + VisibleRows() <= ListedCount())) {
        m_firstShown = position;
    } else if (position >= end) {
        m_firstShown = position + 1 - VisibleRows();
    }
}

void ListBoxObject::DrawEntry(size_t index, size_t row) const {
    if (IsSeparator(index) && HasScrollBar()) {
        WriteScreenGlyphs(m_left, row, GLYPH_LEFT_TEE, 1, Attribute());
        WriteScreenGlyphs(m_left + 1, row, GLYPH_HORIZONTAL, m_width - 3, Attribute());
        return;
    }
    if (IsSeparator(index)) {
        DrawBoxDivider(m_left, row, m_width);
        return;
    }
    uint8_t attribute = index == m_selected ? TEXT_WHITE : Attribute();
    if (m_items[index].Kind == POST_MENU_GRAYED) {
        attribute = m_background | TEXT_LIGHT_GRAY;
    }
    const PoolString text = GetString(m_items[index].TextId);
    const size_t columns = m_width - BOX_PADDING - (HasScrollBar() ? 1 : 0);
    WriteScreenString(m_left + 2, row, CutToColumns(TextView(text), columns), attribute);
}

void ListBoxObject::DrawScrollBar() const {
    const size_t column = m_left + m_width - 2;
    const size_t thumbStart = m_firstShown * VisibleRows() / ListedCount();
    const size_t thumbEnd = (m_firstShown + VisibleRows() - 1) * VisibleRows() / ListedCount();
    WriteScreenGlyphs(column, m_top + 1, GLYPH_ARROW_UP, 1, Attribute());
    for (size_t offset = 0; offset + 2 < VisibleRows(); offset++) {
        const bool onThumb = offset >= thumbStart && offset < thumbEnd;
        WriteScreenGlyphs(column, m_top + 2 + offset, onThumb ? GLYPH_FULL_BLOCK : GLYPH_LIGHT_SHADE, 1, Attribute());
    }
    WriteScreenGlyphs(column, m_top + VisibleRows(), GLYPH_ARROW_DOWN, 1, Attribute());
}

EFI_STATUS ListBoxObject::HandleAction(ActionObject& action) {
    if (!action.IsKey()) {
        return EFI_UNSUPPORTED;
    }
    switch (const ActionCode code = action.Code()) {
    case ACTION_UP:
    case ACTION_DOWN:
        MoveSelection(code == ACTION_UP);
        break;
    case ACTION_PAGE_UP:
    case ACTION_PAGE_DOWN:
        MoveSelectionByPage(code == ACTION_PAGE_UP);
        break;
    case ACTION_SELECT:
        if (IsSelectable(m_selected)) {
            m_outcome = ListBoxOutcome{m_selected};
        }
        break;
    case ACTION_ESCAPE:
        m_outcome = ListBoxOutcome{};
        break;
    default:
        ChooseByHotKey(action.Key());
    }
    return EFI_SUCCESS;
}

void ListBoxObject::MoveSelection(bool up) {
    const size_t count = m_items.size();
    for (size_t distance = 1; distance < count; distance++) {
        const size_t index = (m_selected + (up ? count - distance : distance)) % count;
        if (IsSelectable(index)) {
            m_selected = index;
            return;
        }
    }
}

void ListBoxObject::MoveSelectionByPage(bool up) {
    if (!IsMenu() && !m_items.empty()) {
        const size_t step = VisibleRows() - 1;
        m_selected = up ? ColumnsLeft(m_selected, step) : std::min(m_selected + step, m_items.size() - 1);
    }
}

void ListBoxObject::ChooseByHotKey(const KEY_CODE_RECORD& key) {
    for (size_t distance = 0; distance < m_items.size(); distance++) {
        const size_t index = (m_selected + distance) % m_items.size();
        const POST_MENU_ITEM& item = m_items[index];
        const bool answersKeys = item.Kind != POST_MENU_GRAYED && item.Kind != POST_MENU_ABORT_KEY;
        if (answersKeys && item.HotKey != POST_KEY_ENTRY{} && KeyMatches(key, item.HotKey)) {
            m_selected = IsListed(index) ? index : m_selected;
            m_outcome = ListBoxOutcome{index};
            return;
        }
    }
}
