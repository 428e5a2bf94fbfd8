// Colour escapes inside strings: ESC "[" brightness ";" foreground ";" background "m".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/pool.h"

inline constexpr char16_t ESCAPE_CHARACTER = u'\x1B';

// The numbers of an escape as they are written. The last one is the background, however many there are.
struct ColorEscape {
    size_t length = 0; // with the closing "m"
    std::optional<uint8_t> brightness;
    std::optional<uint8_t> foreground;
    std::optional<uint8_t> background;

    // The attribute that the escape makes of the one in which its string is written.
    uint8_t ApplyTo(uint8_t attribute) const;
};

// The complete escape with which the text starts, if any.
std::optional<ColorEscape> ParseColorEscape(std::u16string_view text);

bool StartsWithEscapeIntroducer(std::u16string_view text);

// The last complete escape of the text; empty when it has none.
std::u16string_view FindLastColorEscape(std::u16string_view text);

// A copy without escapes, those spelled out as "\x1b[...m" included. Null for null, or when out of memory.
PoolString StripColorEscapes(const char16_t* text);
