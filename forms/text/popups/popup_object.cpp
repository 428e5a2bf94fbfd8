#include "forms/text/popups/popup_object.h"

#include <algorithm>

#include "core/text/text_drawing.h"
#include "core/text/text_layout.h"

namespace {

constexpr size_t OVERSIZE_MARGIN = 10;
constexpr size_t TITLE_COMPARTMENT_ROWS = 2;
constexpr size_t CAPTION_MARGIN = 4; // a border and a blank on either side

} // namespace

PopupObject::~PopupObject() {
    RestoreScreen(std::move(m_savedScreen));
}

void PopupObject::SaveScreenBehind() {
    if (!m_savedScreen) {
        m_savedScreen = SaveScreen();
    }
}

EFI_STATUS PopupObject::Draw() {
    Center();
    if (m_legendLayout) {
        DrawLegendLayout();
        return EFI_SUCCESS;
    }
    DrawBox(m_left, m_top, m_width, m_height, Attribute(), true, true);
    if (m_title) {
        DrawTitle(m_top);
    }
    MarkRowsDirty();
    return EFI_SUCCESS;
}

void PopupObject::Center() {
    if (m_width > gScreenColumns) {
        m_width = ColumnsLeft(gScreenColumns, OVERSIZE_MARGIN);
    }
    m_height = std::min(m_height, gScreenRows);
    SetPosition((gScreenColumns - m_width) / 2, (gScreenRows - m_height) / 2);
}

void PopupObject::DrawLegendLayout() const {
    std::u16string_view legend = TextView(m_legend);
    const size_t top = ColumnsLeft(m_top, m_title ? TITLE_COMPARTMENT_ROWS : 0);
    const size_t listEnd = m_top + m_height;
    const size_t end = std::min(listEnd + (legend.empty() ? 0 : CountLines(legend) + 1), gScreenRows - 1);

    DrawBox(m_left, top, m_width, end - top, Attribute(), true, false);
    if (m_title) {
        DrawBoxDivider(m_left, m_top, m_width);
        DrawTitle(m_top - 1);
    }
    if (!legend.empty()) {
        DrawBoxDivider(m_left, listEnd - 1, m_width);
    }
    for (size_t row = listEnd; row + 1 < end; row++) {
        DrawCaption(row, TakeLine(legend), TEXT_KEEP_COLORS);
    }
    MarkScreenRowsDirty(top, end);
}

void PopupObject::DrawTitle(size_t row) const {
    DrawCaption(row, TextView(m_title), TEXT_KEEP_COLORS);
}

void PopupObject::DrawCaption(size_t row, std::u16string_view text, uint8_t attribute) const {
    const size_t limit = ColumnsLeft(m_width, CAPTION_MARGIN);
    const size_t columns = std::min(TextColumns(text), limit) + 2;
    const size_t column = ColumnsLeft(gScreenColumns, columns) / 2;
    WriteScreenGlyphs(column, row, u' ', columns, attribute);
    WriteShortenedString(column + 1, row, limit, text, attribute);
}

void PopupObject::EraseBox() {
    if (m_savedScreen) {
        RestoreScreenArea(*m_savedScreen, m_left, m_top, m_width + BOX_SHADOW_COLUMNS, m_height + 1);
        m_savedScreen.reset();
        FlushScreen();
    }
}
