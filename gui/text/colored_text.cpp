/*
 * Splits a text with colour escapes into plain characters and a list of colour changes, and finds
 * the colour at an index. The parser eats the text from the front and records each change with the
 * number of characters copied so far. That number never falls, so the list is sorted, as the
 * binary search in GetColorAt requires.
 */
#include "gui/text/colored_text.h"

#include <optional>

namespace {

constexpr uint32_t FIRST_COLOR_CODE = 30;
// Covers the codes 30 to 45 in order; the first entry also serves for codes that are out of range
// or not numeric.
constexpr Color gGuiTextColorTable[] = {
    0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC, 0xFF08E0E0, 0xFF9E9E9E,
    0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF, 0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF,
};

constexpr std::u16string_view INTRODUCERS[] = {u"\x1b[", u"\\x1b["};
constexpr size_t LONGEST_PARAMETERS = 8;

bool TakeIntroducer(std::u16string_view& text) {
    for (const std::u16string_view introducer : INTRODUCERS) {
        if (text.starts_with(introducer)) {
            text.remove_prefix(introducer.size());
            return true;
        }
    }
    return false;
}

std::optional<Color> FindColor(std::u16string_view parameters) {
    // Without a semicolon, npos + 1 wraps to 0, and the search for the end then fails as well. In
    // "0;31;40" the number runs from 2 to 4, and 31 picks the second entry.
    const size_t start = parameters.find(u';') + 1;
    const size_t end = parameters.find(u';', start);
    if (parameters.size() > LONGEST_PARAMETERS || end == parameters.npos || end == start) {
        return std::nullopt;
    }
    uint32_t code = 0;
    for (const char16_t digit : parameters.substr(start, end - start)) {
        if (digit < u'0' || digit > u'9') {
            return gGuiTextColorTable[0];
        }
        code = code * 10 + (digit - u'0');
    }
    // A code below 30 wraps to a huge row, so the one comparison below catches both ends.
    const uint32_t row = code - FIRST_COLOR_CODE;
    return gGuiTextColorTable[row < std::size(gGuiTextColorTable) ? row : 0];
}

} // namespace

Color ColoredText::GetColorAt(size_t index, Color initialColor) const {
    // Finds the first change after the index; the one before it rules. Of several changes at the
    // same index the last wins.
    const auto next = std::partition_point(colorChanges.begin(), colorChanges.end(),
                                           [index](const ColorChange& change) { return change.index <= index; });
    return next == colorChanges.begin() ? initialColor : std::prev(next)->color;
}

ColoredText ParseColoredText(std::u16string_view text) {
    ColoredText result;
    result.characters.reserve(text.size());
    while (!text.empty()) {
        if (!TakeIntroducer(text)) {
            result.characters.push_back(text.front());
            text.remove_prefix(1);
            continue;
        }
        const size_t end = text.find(u'm');
        if (end == text.npos) {
            break;
        }
        // An escape without a usable colour is still cut out, and the colour before it goes on.
        if (const std::optional<Color> color = FindColor(text.substr(0, end))) {
            result.colorChanges.push_back({result.characters.size(), *color});
        }
        text.remove_prefix(end + 1);
    }
    return result;
}
