/*
 * Measures UTF-16 text glyph by glyph and finds where its first line ends. The loops share an
 * index that TakeCharacter moves on by one or two units, so neither a measurement nor a break
 * splits a surrogate pair. Widths are sums of whole-pixel advances.
 */
#include "gui/text/line_breaking.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t FIRST_HIGH_SURROGATE = 0xD800;
constexpr char16_t FIRST_LOW_SURROGATE = 0xDC00;
constexpr char16_t SURROGATES_PER_KIND = 0x400;
constexpr char32_t FIRST_PAIRED_CHARACTER = 0x10000;

bool IsSurrogate(char16_t unit, char16_t first) {
    return unit >= first && unit < first + SURROGATES_PER_KIND;
}

bool IsWhitespace(char32_t character) {
    // Takes in tab, line feed and the other controls below the space, but not a no-break space,
    // which therefore holds words together.
    return character <= u' ';
}

} // namespace

char32_t TakeCharacter(std::u16string_view text, size_t& index) {
    // The index must be below the length; the callers' loops see to that.
    const char16_t unit = text[index++];
    // A surrogate without its partner is returned as it is and takes one unit.
    if (!IsSurrogate(unit, FIRST_HIGH_SURROGATE) || index == text.size() ||
        !IsSurrogate(text[index], FIRST_LOW_SURROGATE)) {
        return unit;
    }
    // 0xD83D and 0xDE00 give 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
    return FIRST_PAIRED_CHARACTER + (unit - FIRST_HIGH_SURROGATE) * SURROGATES_PER_KIND +
           (text[index++] - FIRST_LOW_SURROGATE);
}

Glyph TakeGlyph(std::u16string_view text, size_t& index, const TextFont& font) {
    const char32_t character = TakeCharacter(text, index);
    return FindGlyph(font, IsWhitespace(character) ? u' ' : character);
}

int32_t MeasureTextWidth(std::u16string_view text, const TextFont& font) {
    int32_t width = 0;
    for (size_t index = 0; index < text.size();) {
        width += TakeGlyph(text, index, font).advance;
    }
    return width;
}

InkOverhang MeasureInkOverhang(std::u16string_view text, const TextFont& font) {
    float left = 0;
    float right = 0;
    int32_t x = 0;
    for (size_t index = 0; index < text.size();) {
        const Glyph glyph = TakeGlyph(text, index, font);
        if (glyph.inkRight > glyph.inkLeft) {
            left = std::min(left, static_cast<float>(x) + glyph.inkLeft);
            right = std::max(right, static_cast<float>(x) + glyph.inkRight);
        }
        x += glyph.advance;
    }
    // Part of a pixel counts as a whole one: ink from -0.3 to 20.4 in a width of 20 gives 1 on
    // each side. Ink that ends inside the width gives 0.
    return {static_cast<int32_t>(std::ceil(-left)),
            static_cast<int32_t>(std::ceil(std::max(0.0f, right - static_cast<float>(x))))};
}

size_t BreakLineByChars(std::u16string_view text, const TextFont& font, float width) {
    size_t index = 0;
    for (int32_t used = 0; index < text.size();) {
        used += TakeGlyph(text, index, font).advance;
        // The index is already past this character. At 10 pixels each and a width of 25, the line
        // takes three.
        if (static_cast<float>(used) >= width) {
            break;
        }
    }
    return index;
}

size_t BreakLineByWords(std::u16string_view text, const TextFont& font, float width) {
    size_t wordStart = 0;
    size_t index = 0;
    for (int32_t used = 0; index < text.size();) {
        // Kept because an overflow shows only after the glyph has been taken.
        const size_t start = index;
        const char16_t unit = text[start];
        used += TakeGlyph(text, index, font).advance;
        if (unit == u'\n') {
            break;
        }
        // Whitespace may hang over the edge.
        if (IsWhitespace(unit)) {
            // A break falls after the whitespace, which stays with the line it ends. "ab cd" at 10
            // pixels each and a width of 45 overflows at "d" and breaks at 3, before "cd".
            wordStart = index;
        } else if (static_cast<float>(used) > width) {
            // A word that fills the line alone is cut.
            return wordStart != 0 ? wordStart : (start != 0 ? start : index);
        }
    }
    return index;
}
