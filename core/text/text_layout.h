// Measuring and wrapping text in screen columns. Colour escapes count like any other characters.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/text.h"

// What remains of some columns or rows when others are taken off; never less than none.
constexpr size_t ColumnsLeft(size_t total, size_t taken) {
    return total > taken ? total - taken : 0;
}

size_t GlyphColumns(char16_t character);
bool IsWideGlyph(char16_t character);
size_t TextColumns(std::u16string_view text);

// How many leading characters fit into that many columns.
size_t CharsFittingColumns(std::u16string_view text, size_t columns);

// The start of the text that fits into that many columns.
std::u16string_view CutToColumns(std::u16string_view text, size_t columns);

// Takes the first line and its break (LF, CR or CR LF) off the text.
std::u16string_view TakeLine(std::u16string_view& text);

size_t CountLines(std::u16string_view text);
size_t WidestLineColumns(std::u16string_view text);

size_t CountWrappedLines(std::u16string_view text, size_t width);

// Wraps at blanks. Each line ends in LF and repeats the colour escape that holds for it. Null when out of memory.
PoolString WrapText(std::u16string_view text, size_t width, size_t& lineCount);
