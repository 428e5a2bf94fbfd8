#include "core/text/color_escapes.h"

#include <algorithm>
#include <array>

#include "core/text/text_colors.h"
#include "platform/text.h"

namespace {

constexpr std::u16string_view INTRODUCER = u"\x1B[";
constexpr std::u16string_view SPELLED_OUT_INTRODUCER = u"\\x1b[";
constexpr char16_t TERMINATOR = u'm';
constexpr size_t MAX_PARAMETER_LENGTH = 8;

// The position of a code is its UEFI colour.
using ColorCodes = std::array<uint8_t, 8>;
constexpr ColorCodes ANSI_FOREGROUND_CODES = {30, 34, 32, 36, 31, 35, 33, 37};
constexpr ColorCodes ANSI_BACKGROUND_CODES = {40, 44, 42, 46, 41, 45, 43, 47};

uint8_t ColorOf(uint8_t code, const ColorCodes& codes) {
    const auto* found = std::find(codes.begin(), codes.end(), code);
    return found == codes.end() ? TEXT_BLACK : static_cast<uint8_t>(found - codes.begin());
}

} // namespace

uint8_t ColorEscape::ApplyTo(uint8_t attribute) const {
    if (background) {
        attribute = ColorOf(*background, ANSI_BACKGROUND_CODES) << 4 | (attribute & TEXT_FOREGROUND_MASK);
    }
    if (foreground) {
        attribute = (attribute & TEXT_BACKGROUND_MASK) | ColorOf(*foreground, ANSI_FOREGROUND_CODES);
    }
    if (brightness) {
        attribute = static_cast<uint8_t>((attribute & ~TEXT_BRIGHT) | *brightness * TEXT_BRIGHT);
    }
    return attribute;
}

bool StartsWithEscapeIntroducer(std::u16string_view text) {
    return text.starts_with(INTRODUCER);
}

std::optional<ColorEscape> ParseColorEscape(std::u16string_view text) {
    if (!StartsWithEscapeIntroducer(text)) {
        return std::nullopt;
    }
    const std::u16string_view tail = text.substr(INTRODUCER.size(), MAX_PARAMETER_LENGTH + 1);
    const size_t parameterLength = tail.find(TERMINATOR);
    if (parameterLength == tail.npos) {
        return std::nullopt;
    }

    ColorEscape escape{.length = INTRODUCER.size() + parameterLength + 1};
    uint8_t number = 0;
    for (const char16_t character : tail.substr(0, parameterLength)) {
        if (character != u';') {
            number = static_cast<uint8_t>(number * 10 + character - u'0');
            continue;
        }
        if (!escape.brightness) {
            escape.brightness = number;
        } else if (!escape.foreground) {
            escape.foreground = number;
        }
        number = 0;
    }
    if (parameterLength > 0) {
        escape.background = number;
    }
    return escape;
}

std::u16string_view FindLastColorEscape(std::u16string_view text) {
    for (size_t start = text.size(); start-- > 0;) {
        if (const auto escape = ParseColorEscape(text.substr(start))) {
            return text.substr(start, escape->length);
        }
    }
    return {};
}

PoolString StripColorEscapes(const char16_t* text) {
    PoolString stripped = text ? DuplicateText(text) : nullptr;
    if (!stripped) {
        return nullptr;
    }
    size_t length = 0;
    for (std::u16string_view rest = text; !rest.empty();) {
        if (rest.starts_with(INTRODUCER) || rest.starts_with(SPELLED_OUT_INTRODUCER)) {
            rest.remove_prefix(std::min(rest.find(TERMINATOR), rest.size() - 1) + 1);
        } else {
            stripped[length++] = rest.front();
            rest.remove_prefix(1);
        }
    }
    stripped[length] = 0;
    return stripped;
}
