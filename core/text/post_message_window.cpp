#include "core/text/post_message_window.h"

#include <algorithm>

#include "core/text/color_escapes.h"
#include "core/text/text_drawing.h"
#include "core/text/text_layout.h"

POST_MESSAGE_WINDOW gPostMessageWindow;
uint8_t gPostTextAttribute = TEXT_KEEP_COLORS;
bool gPostMessageWindowShown = false;

namespace {

void CopyCell(size_t source, size_t target) {
    if (gScreenBuffer && source < SCREEN_CELLS && target < SCREEN_CELLS) {
        gScreenBuffer->attribute[target] = gScreenBuffer->attribute[source];
        gScreenBuffer->character[target] = gScreenBuffer->character[source];
    }
}

// The window may reach one row past the screen, but a message written there would be lost.
size_t LastMessageRow() {
    return std::min(gPostMessageWindow.bottomRow, gScreenRows - 1);
}

void ScrollCursorIntoWindow() {
    if (gPostMessageWindow.cursorRow > LastMessageRow()) {
        ScrollPostMessageWindow();
        gPostMessageWindow.cursorRow = LastMessageRow();
    }
}

// Escapes take columns like any text, but one that does not fit wholly goes on the next row: half of it would be
// shown as text, and its colour lost.
size_t KeepEscapeWhole(std::u16string_view line, size_t length, bool atRowStart) {
    const size_t start = line.substr(0, length).rfind(ESCAPE_CHARACTER);
    const std::optional<ColorEscape> escape = start != line.npos ? ParseColorEscape(line.substr(start)) : std::nullopt;
    if (!escape || start + escape->length <= length) {
        return length;
    }
    return start > 0 || !atRowStart ? start : escape->length;
}

// Writes as much of the first line as fits behind the cursor and takes it off the text. The colour that an escape
// chose goes on into the next piece of the line.
void WriteAtCursor(std::u16string_view& text, size_t rightLimit, uint8_t& attribute) {
    POST_MESSAGE_WINDOW& window = gPostMessageWindow;
    const std::u16string_view line = text.substr(0, text.find_first_of(u"\r\n"));
    size_t length = KeepEscapeWhole(line, CharsFittingColumns(line, ColumnsLeft(rightLimit, window.cursorColumn)),
                                    window.cursorColumn == 0);
    if (window.cursorColumn == 0) {
        length = std::max<size_t>(length, 1); // however narrow the window, the text must come to an end
    }
    const std::u16string_view piece = line.substr(0, length);
    WriteScreenString(window.cursorColumn, window.cursorRow, piece, attribute);
    if (const std::optional<ColorEscape> escape = ParseColorEscape(FindLastColorEscape(piece))) {
        attribute = escape->ApplyTo(attribute);
    }
    window.cursorColumn += piece.size();
    text.remove_prefix(piece.size());
}

// Takes the line break, if one follows, and says whether the next text goes on a new row.
bool TakeBreak(std::u16string_view& text) {
    const bool returnOnly = text.starts_with(u'\r') && !text.starts_with(u"\r\n");
    if (text.starts_with(u'\r') || text.starts_with(u'\n')) {
        TakeLine(text);
    }
    return !returnOnly;
}

// Moves the latest messages, as many as fit, down to that row.
void MoveMessagesDownTo(size_t topRow) {
    POST_MESSAGE_WINDOW& window = gPostMessageWindow;
    const size_t rowCount = std::min(window.cursorRow, ColumnsLeft(gScreenRows, topRow));
    const size_t firstRow = window.cursorRow - rowCount;
    if (topRow > firstRow) {
        for (size_t offset = ScreenCell(0, rowCount); offset-- > 0;) {
            CopyCell(ScreenCell(offset, firstRow), ScreenCell(offset, topRow));
            WriteScreenGlyphs(offset, firstRow, u' ', 1, TEXT_LIGHT_GRAY);
        }
        window.cursorRow = topRow + rowCount;
    }
    window.topRow = topRow;
}

} // namespace

EFI_STATUS WritePostMessage(std::u16string_view text, PostMessageMode mode) {
    POST_MESSAGE_WINDOW& window = gPostMessageWindow;
    const size_t rightLimit = mode == PostMessageMode::Line ? window.rightLimit : gScreenColumns;
    // Text may be put below the window on purpose, after the cursor has been set there.
    if (mode == PostMessageMode::Line || window.cursorRow >= gScreenRows) {
        ScrollCursorIntoWindow();
    }
    const size_t firstRow = std::min(window.topRow, window.cursorRow);

    uint8_t attribute = gPostTextAttribute;
    WriteAtCursor(text, rightLimit, attribute);
    while (!text.empty()) {
        window.cursorColumn = 0;
        // A new line starts in the message's colour again; only a wrapped one goes on in that of its escapes.
        if (text.starts_with(u'\r') || text.starts_with(u'\n')) {
            attribute = gPostTextAttribute;
        }
        if (TakeBreak(text)) {
            window.cursorRow++;
            ScrollCursorIntoWindow();
        }
        WriteAtCursor(text, rightLimit, attribute);
    }

    const size_t lastRow = window.cursorRow;
    if (mode == PostMessageMode::Line) {
        window.cursorColumn = 0;
        window.cursorRow++;
    } else {
        ScrollCursorIntoWindow();
    }
    if (gPostMessageWindowShown) {
        MarkScreenRowsDirty(firstRow, lastRow);
        FlushScreen();
    }
    return EFI_SUCCESS;
}

void ScrollPostMessageWindow() {
    const POST_MESSAGE_WINDOW& window = gPostMessageWindow;
    const size_t width = std::min(window.rightLimit, gScreenColumns);
    if (window.topRow >= LastMessageRow()) {
        return;
    }
    for (size_t row = window.topRow; row < LastMessageRow(); row++) {
        for (size_t column = 0; column < width; column++) {
            CopyCell(ScreenCell(column, row + 1), ScreenCell(column, row));
        }
    }
    WriteScreenGlyphs(0, LastMessageRow(), u' ', width, TEXT_KEEP_COLORS);
}

void SetPostMessageWindowTop(size_t rowsAbove) {
    POST_MESSAGE_WINDOW& window = gPostMessageWindow;
    if (!gPostMessageWindowShown && window.topRow == 0) {
        MoveMessagesDownTo(std::min(rowsAbove, LastMessageRow()));
        window.bottomRow = std::min(window.bottomRow, gScreenRows);
        window.rightLimit = std::min(window.rightLimit, gScreenColumns);
    }
    gPostMessageWindowShown = true;
    if (window.cursorRow > window.topRow) {
        MarkScreenRowsDirty(window.topRow, window.cursorRow - 1);
        FlushScreen();
    }
}

void NarrowPostScreen(size_t columns) {
    if (columns >= gScreenColumns) {
        return;
    }
    const size_t rowCount = gPostMessageWindow.cursorRow;
    for (size_t row = 0; row < rowCount; row++) {
        for (size_t column = 0; column < columns; column++) {
            CopyCell(ScreenCell(column, row), row * columns + column);
        }
    }
    WriteScreenGlyphs(rowCount * columns, 0, u' ', rowCount * (gScreenColumns - columns), TEXT_KEEP_COLORS);
}
