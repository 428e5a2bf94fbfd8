#include "gui/widgets/option_text.h"

#include "gui/widgets/widget_defaults.h"

namespace {

struct Field {
    size_t start;
    size_t length;
};

constexpr Field TEXT_LENGTH = {4, 2};

constexpr Field ESCAPE_TEXT_COLOR = {7, 8};
constexpr Field ESCAPE_BACK_COLOR = {16, 8};
constexpr size_t ESCAPE_TEXT_START = 25;

constexpr size_t OPTIONS_WITH_MARKER = 3;
constexpr size_t MARKER_KIND = 2;
constexpr size_t MARKER_COLOR = 7;
constexpr size_t MARKER_TEXT_START = 13;
constexpr size_t MARKER_TEXT_LIMIT = 128;
constexpr Color MARKER_RED = 0xFFFF0037;

uint32_t HexDigitValue(char16_t digit) {
    const size_t value = std::u16string_view(u"0123456789ABCDEF").find(digit);
    return value == std::u16string_view::npos ? 0 : static_cast<uint32_t>(value);
}

uint32_t ReadHex(std::u16string_view text, Field field) {
    uint32_t value = 0;
    for (const char16_t digit : text.substr(field.start, field.length)) {
        value = value << 4 | HexDigitValue(digit);
    }
    return value;
}

bool IsOptionMarker(std::u16string_view text) {
    return text.size() >= MARKER_TEXT_START && text.starts_with(u"[:") && text[MARKER_TEXT_START - 1] == u']';
}

} // namespace

std::optional<ColourEscape> ParseColourEscape(std::u16string_view text) {
    if (!text.starts_with(u"[:C")) {
        return std::nullopt;
    }
    if (text.size() < ESCAPE_TEXT_START) {
        return ColourEscape{};
    }
    return ColourEscape{.text = text.substr(ESCAPE_TEXT_START, ReadHex(text, TEXT_LENGTH)),
                        .textColor = ReadHex(text, ESCAPE_TEXT_COLOR),
                        .backColor = ReadHex(text, ESCAPE_BACK_COLOR)};
}

std::optional<OptionMarker> ParseOptionMarker(const OptionList& list) {
    if (list.options.size() != OPTIONS_WITH_MARKER || !list.options.back() || !IsOptionMarker(*list.options.back())) {
        return std::nullopt;
    }
    const std::u16string_view text = *list.options.back();
    const size_t length = std::min<size_t>(ReadHex(text, TEXT_LENGTH), MARKER_TEXT_LIMIT);
    return OptionMarker{.overrides = text[MARKER_KIND] != u'N',
                        .text = text.substr(MARKER_TEXT_START, length),
                        .color = text[MARKER_COLOR] == u'R' ? MARKER_RED : WIDGET_WHITE};
}
