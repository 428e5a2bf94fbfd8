#pragma once

#include "gui/text/fonts.h"

#include <string_view>

// The character at `index`, a surrogate pair read as one; `index` moves on past it.
char32_t TakeCharacter(std::u16string_view text, size_t& index);

// The glyph of the character at `index`, which moves on past it. Control characters look like a space.
Glyph TakeGlyph(std::u16string_view text, size_t& index, const TextFont& font);

// The width in pixels.
int32_t MeasureTextWidth(std::u16string_view text, const TextFont& font);

// How many whole pixels the ink of `text`, set as one line, reaches out of its width on each side: antialiasing at
// the ends, or a glyph that hangs out, such as a J whose hook starts left of it.
struct InkOverhang {
    int32_t left = 0;
    int32_t right = 0;
};
InkOverhang MeasureInkOverhang(std::u16string_view text, const TextFont& font);

// The length of the first line of `text`, at least one character. The character rule ends the line after the character
// that reaches the width. The word rule ends it before the word that passes the width, or after a line feed.
size_t BreakLineByChars(std::u16string_view text, const TextFont& font, float width);
size_t BreakLineByWords(std::u16string_view text, const TextFont& font, float width);
