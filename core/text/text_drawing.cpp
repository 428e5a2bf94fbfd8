#include "core/text/text_drawing.h"

#include <algorithm>

#include "core/text/color_escapes.h"
#include "core/text/text_layout.h"

namespace {

constexpr char16_t NARROW_GLYPH_MARKER = 0xFFF0;
constexpr char16_t WIDE_GLYPH_MARKER = 0xFFF1;
constexpr std::u16string_view ELLIPSIS = u"...";

bool IsDrawable(size_t column, size_t row) {
    return gScreenBuffer && row < gScreenRows && column < SCREEN_CELLS;
}

void ColorCell(size_t cell, uint8_t attribute) {
    if (cell < SCREEN_CELLS && attribute != TEXT_KEEP_COLORS) {
        gScreenBuffer->attribute[cell] = attribute;
    }
}

void PutCell(size_t cell, char16_t character, uint8_t attribute) {
    if (cell < SCREEN_CELLS) {
        gScreenBuffer->character[cell] = character;
        ColorCell(cell, attribute);
    }
}

void DrawFrameEdge(size_t column, size_t row, size_t innerWidth, char16_t leftCorner, char16_t rightCorner) {
    WriteScreenGlyphs(column, row, leftCorner, 1, TEXT_KEEP_COLORS);
    WriteScreenGlyphs(column + 1, row, GLYPH_HORIZONTAL, innerWidth, TEXT_KEEP_COLORS);
    WriteScreenGlyphs(column + 1 + innerWidth, row, rightCorner, 1, TEXT_KEEP_COLORS);
}

} // namespace

void WriteScreenString(size_t column, size_t row, std::u16string_view text, uint8_t attribute) {
    if (!IsDrawable(column, row)) {
        return;
    }
    size_t cell = ScreenCell(column, row);
    for (size_t offset = 0, width = TextColumns(text); offset < width; offset++) {
        ColorCell(cell + offset, attribute);
    }

    uint8_t current = attribute;
    while (!text.empty()) {
        if (const auto escape = ParseColorEscape(text)) {
            current = escape->ApplyTo(attribute);
            text.remove_prefix(escape->length);
            continue;
        }
        const char16_t character = text.front();
        text.remove_prefix(1);
        if (character != NARROW_GLYPH_MARKER && character != WIDE_GLYPH_MARKER) {
            PutCell(cell, character, current);
            cell += GlyphColumns(character);
        }
    }
}

void WriteScreenGlyphs(size_t column, size_t row, char16_t glyph, size_t count, uint8_t attribute) {
    if (!IsDrawable(column, row)) {
        return;
    }
    for (size_t offset = 0; offset < std::min(count, SCREEN_CELLS); offset++) {
        PutCell(ScreenCell(column + offset, row), glyph, attribute);
    }
}

void WriteScreenChar(char16_t character, size_t cell) {
    if (gScreenBuffer) {
        PutCell(cell, character, TEXT_WHITE);
    }
}

void WriteAlignedString(size_t startColumn, size_t endColumn, size_t row, TextAlignment alignment,
                        std::u16string_view text, uint8_t attribute) {
    const size_t fieldWidth = ColumnsLeft(endColumn, startColumn);
    const size_t spare = ColumnsLeft(fieldWidth, TextColumns(text));
    if (alignment == TEXT_ALIGN_CENTER) {
        WriteScreenString(startColumn + spare / 2, row, spare > 0 ? text : text.substr(0, fieldWidth), attribute);
    } else {
        WriteScreenString(startColumn + (alignment == TEXT_ALIGN_RIGHT ? spare : 0), row, text, attribute);
    }
}

size_t WriteShortenedString(size_t column, size_t row, size_t limit, std::u16string_view text, uint8_t attribute) {
    if (TextColumns(text) <= limit) {
        WriteScreenString(column, row, text, attribute);
        return TextColumns(text);
    }
    text = CutToColumns(text, ColumnsLeft(limit, ELLIPSIS.size()));
    WriteScreenString(column, row, text, attribute);
    WriteScreenString(column + TextColumns(text), row, ELLIPSIS, attribute);
    return TextColumns(text) + ELLIPSIS.size();
}

void DrawWrappedText(size_t column, size_t row, size_t width, size_t lineLimit, std::u16string_view text,
                     uint8_t attribute) {
    size_t lineCount = 0;
    const PoolString wrapped = WrapText(text, width, lineCount);
    std::u16string_view rest = TextView(wrapped);
    for (size_t line = 0; line < std::min(lineLimit, lineCount); line++) {
        WriteScreenString(column, row + line, TakeLine(rest), attribute);
        // Two breaks in a row count as one.
        if (rest.starts_with(u'\n')) {
            rest.remove_prefix(1);
        }
    }
}

void FillScreenRect(size_t column, size_t row, size_t width, size_t height, uint8_t attribute) {
    if (!IsDrawable(column, row) || column >= gScreenColumns) {
        return;
    }
    width = std::min(width, gScreenColumns - column - 1);
    height = std::min(height, gScreenRows - row - 1);
    for (size_t line = row; line < row + height; line++) {
        const size_t start = ScreenCell(column, line);
        if (start + width > SCREEN_CELLS) {
            return;
        }
        // A wide glyph that would lose its right half goes altogether.
        if (column > 0 && IsWideGlyph(gScreenShadow->character[start - 1])) {
            gScreenBuffer->character[start - 1] = u' ';
        }
        std::fill_n(gScreenBuffer->character.begin() + start, width, u' ');
        std::fill_n(gScreenBuffer->attribute.begin() + start, width, attribute);
    }
}

void DrawBoxFrame(size_t column, size_t row, size_t width, size_t height) {
    if (height == 0) {
        return;
    }
    const size_t innerWidth = ColumnsLeft(width, 2);
    DrawFrameEdge(column, row, innerWidth, GLYPH_TOP_LEFT, GLYPH_TOP_RIGHT);
    DrawFrameEdge(column, row + height - 1, innerWidth, GLYPH_BOTTOM_LEFT, GLYPH_BOTTOM_RIGHT);
    for (size_t line = row + 1; line + 1 < row + height; line++) {
        WriteScreenGlyphs(column, line, GLYPH_VERTICAL, 1, TEXT_KEEP_COLORS);
        WriteScreenGlyphs(column + 1 + innerWidth, line, GLYPH_VERTICAL, 1, TEXT_KEEP_COLORS);
    }
}

void DrawBoxDivider(size_t column, size_t row, size_t width) {
    DrawFrameEdge(column, row, ColumnsLeft(width, 2), GLYPH_LEFT_TEE, GLYPH_RIGHT_TEE);
}

void DrawBox(size_t column, size_t row, size_t width, size_t height, uint8_t attribute, bool framed, bool shadowed) {
    if (shadowed) {
        FillScreenRect(column + BOX_SHADOW_COLUMNS, row + 1, width, height, TEXT_BLACK);
    }
    FillScreenRect(column, row, width, height, attribute);
    if (framed && width > 0) {
        DrawBoxFrame(column, row, width, height);
    }
}
