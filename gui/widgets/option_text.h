// The two decorations that the text of an option may carry. Their lengths come from outside and are not trusted.
#pragma once

#include "gui/base/geometry.h"
#include "gui/widget_base/typed_data.h"

// "[:C 05 FFFF0000 FF000000 Hello": length, text colour and back colour in upper-case hexadecimal, then the text.
struct ColourEscape {
    std::u16string_view text;
    Color textColor = 0;
    Color backColor = 0;
};

// Nothing for a text that does not start with "[:C". The result points into `text`.
std::optional<ColourEscape> ParseColourEscape(std::u16string_view text);

// "[:O 05 R    ]Hello" as the last of exactly three options is no option, but a status of the setting. Unless the
// letter after the colon is "N", a drop-down shows this text in place of the chosen option: red for "R", else white.
struct OptionMarker {
    bool overrides = false;
    std::u16string_view text;
    Color color = 0;
};

// The marker of a list that has one. The result points into `list`.
std::optional<OptionMarker> ParseOptionMarker(const OptionList& list);
