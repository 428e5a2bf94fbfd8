#pragma once

#include "gui/base/geometry.h"

#include <string>
#include <string_view>
#include <vector>

// A text without its colour escapes, and the colours that they chose.
struct ColoredText {
    struct ColorChange {
        size_t index; // of the first character in this colour
        Color color;
    };

    std::u16string characters;
    std::vector<ColorChange> colorChanges;

    Color GetColorAt(size_t index, Color initialColor) const;
};

// An escape is ESC "[" (or "\x1b[" spelled out), up to three numbers between semicolons, and "m". The second of three
// numbers is the colour code. One that lacks its "m" swallows the rest of the text.
ColoredText ParseColoredText(std::u16string_view text);
