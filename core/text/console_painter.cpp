#include "core/text/console_painter.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/text/text_layout.h"

namespace {

// Sending this many unchanged cells costs about as much as moving the cursor past them.
constexpr size_t CELLS_NOT_WORTH_SKIPPING = 10;
// Where the console's cursor is after it has drawn a wide glyph: the next run sets it.
constexpr size_t UNKNOWN_CELL = SIZE_MAX;

} // namespace

void ConsolePainter::PaintRow(size_t row) {
    const Cells wholeRow{ScreenCell(0, row), ScreenCell(0, row + 1)};
    if (HasSameAttributes(wholeRow) && HasSameCharacters(wholeRow)) {
        return;
    }
    m_console.EnableCursor(&m_console, false);
    m_console.SetCursorPosition(&m_console, 0, row);
    m_cursorCell = wholeRow.begin;

    // Writing the bottom-right cell would scroll the console.
    const size_t rowEnd = row + 1 == gScreenRows ? wholeRow.end - 1 : wholeRow.end;
    for (size_t cell = wholeRow.begin; cell < rowEnd;) {
        // A wide glyph that has only one cell left in its row is not shown.
        if (NextGlyph(cell) > rowEnd) {
            break;
        }
        cell = PaintRun(RunAt(cell, rowEnd));
    }
}

size_t ConsolePainter::NextGlyph(size_t cell) const {
    return cell + (IsWideGlyph(m_wanted.character[cell]) ? 2 : 1);
}

// The longest sequence of glyphs in one attribute.
ConsolePainter::Cells ConsolePainter::RunAt(size_t cell, size_t rowEnd) const {
    const size_t limit = std::min(rowEnd, cell + SCREEN_MAX_COLUMNS);
    size_t end = cell;
    while (end < limit && m_wanted.attribute[end] == m_wanted.attribute[cell] && NextGlyph(end) <= limit) {
        end = NextGlyph(end);
    }
    return {cell, end};
}

bool ConsolePainter::HasSameAttributes(Cells cells) const {
    const uint8_t* wanted = m_wanted.attribute.data();
    return std::equal(wanted + cells.begin, wanted + cells.end, m_shown.attribute.data() + cells.begin);
}

bool ConsolePainter::HasSameCharacters(Cells cells) const {
    const char16_t* wanted = m_wanted.character.data();
    return std::equal(wanted + cells.begin, wanted + cells.end, m_shown.character.data() + cells.begin);
}

// From the first to the last changed glyph, and one more where half of an old wide glyph would be left behind.
std::optional<ConsolePainter::Cells> ConsolePainter::FindChangedGlyphs(Cells run) const {
    std::optional<Cells> changed;
    for (size_t cell = run.begin; cell < run.end; cell = NextGlyph(cell)) {
        if (m_wanted.character[cell] != m_shown.character[cell]) {
            changed = {changed ? changed->begin : cell, NextGlyph(cell)};
        }
    }
    if (changed && changed->end < run.end && IsWideGlyph(m_shown.character[changed->end - 1])) {
        changed->end = NextGlyph(changed->end);
    }
    return changed;
}

// Answers the cell at which to go on.
size_t ConsolePainter::PaintRun(Cells run) {
    if (run.end - run.begin > CELLS_NOT_WORTH_SKIPPING && HasSameAttributes(run)) {
        const std::optional<Cells> changed = FindChangedGlyphs(run);
        if (!changed) {
            return run.end;
        }
        if (changed->begin - run.begin > CELLS_NOT_WORTH_SKIPPING) {
            return changed->begin;
        }
        if (run.end - changed->end >= CELLS_NOT_WORTH_SKIPPING) {
            run.end = changed->end;
        }
    }
    Send(run);
    return run.end;
}

void ConsolePainter::Send(Cells cells) {
    std::array<char16_t, SCREEN_MAX_COLUMNS + 1> text{};
    size_t length = 0;
    for (size_t cell = cells.begin; cell < cells.end; cell = NextGlyph(cell)) {
        // A control character would move the console's cursor or end the string.
        text[length++] = std::max(m_wanted.character[cell], u' ');
    }

    if (m_attribute != m_wanted.attribute[cells.begin]) {
        m_attribute = m_wanted.attribute[cells.begin];
        m_console.SetAttribute(&m_console, *m_attribute);
    }
    if (m_cursorCell != cells.begin) {
        m_console.SetCursorPosition(&m_console, cells.begin % gScreenColumns, cells.begin / gScreenColumns);
    }
    m_console.OutputString(&m_console, text.data());
    // Consoles do not agree on how far a wide glyph moves the cursor (the stock one moves it by one column, not two),
    // so after one the next run sets the cursor itself.
    m_cursorCell = length == cells.end - cells.begin ? cells.end : UNKNOWN_CELL;
}
