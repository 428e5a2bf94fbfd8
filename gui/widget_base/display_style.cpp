#include "gui/widget_base/display_style.h"

#include "platform/format.h"

namespace {

bool IsNegative(uint64_t number) {
    return static_cast<int64_t>(number) < 0;
}

std::u16string FormatTypedInteger(uint64_t number, NumberFormat format) {
    switch (format) {
    case NUMBER_FORMAT_SIGNED:
        return FormatText(u"%ld", static_cast<int64_t>(number));
    case NUMBER_FORMAT_UNSIGNED:
        return FormatText(u"%lu", number);
    case NUMBER_FORMAT_HEX:
        return FormatText(u"%lX", number);
    }
    return {};
}

std::optional<uint64_t> DigitValue(char16_t character, uint64_t base) {
    const char16_t lower = character | 0x20;
    if (character >= u'0' && character <= u'9') {
        return character - u'0';
    }
    if (base == 16 && lower >= u'a' && lower <= u'f') {
        return lower - u'a' + 10;
    }
    return std::nullopt;
}

// Takes the leading digits off the text. Nothing when their value exceeds 64 bits.
std::optional<uint64_t> TakeDigits(std::u16string_view& text, uint64_t base) {
    uint64_t number = 0;
    for (; !text.empty(); text.remove_prefix(1)) {
        const std::optional<uint64_t> digit = DigitValue(text.front(), base);
        if (!digit) {
            break;
        }
        if (number > (UINT64_MAX - *digit) / base) {
            return std::nullopt;
        }
        number = number * base + *digit;
    }
    return number;
}

std::optional<uint64_t> ParseHexValue(std::u16string_view text) {
    const std::optional<uint64_t> number = TakeDigits(text, 16);
    return text.empty() ? number : std::nullopt;
}

// Blanks and a sign may lead, and whatever follows the digits is ignored.
std::optional<uint64_t> ParseDecimalValue(std::u16string_view text, NumberFormat format) {
    text.remove_prefix(std::min(text.find_first_not_of(u" \t\n\v\f\r"), text.size()));
    const bool negative = text.starts_with(u'-');
    if (negative || text.starts_with(u'+')) {
        text.remove_prefix(1);
    }
    const std::optional<uint64_t> magnitude = TakeDigits(text, 10);
    if (!magnitude || *magnitude == 0) {
        return magnitude;
    }
    const uint64_t number = negative ? 0 - *magnitude : *magnitude;
    const bool fits = format == NUMBER_FORMAT_SIGNED ? IsNegative(number) == negative : !negative;
    return fits ? std::optional(number) : std::nullopt;
}

bool IsIntegerStyle(DisplayStyle style) {
    return ReadTypedInteger({}, style).has_value();
}

// Labels pass no format of their own, and a 64-bit unsigned value must neither show as negative nor be refused or cut
// short when it is typed back in.
NumberFormat EffectiveFormat(DisplayStyle style, NumberFormat format) {
    return style == DISPLAY_STYLE_UINT64 && format == NUMBER_FORMAT_SIGNED ? NUMBER_FORMAT_UNSIGNED : format;
}

} // namespace

std::optional<uint64_t> ReadTypedInteger(const TypedValue& value, DisplayStyle style) {
    switch (style) {
    case DISPLAY_STYLE_UINT8:
        return value.As<uint8_t>();
    case DISPLAY_STYLE_UINT16:
        return value.As<uint16_t>();
    case DISPLAY_STYLE_UINT32:
        return value.As<uint32_t>();
    case DISPLAY_STYLE_INT8:
        return value.As<int8_t>();
    case DISPLAY_STYLE_INT16:
        return value.As<int16_t>();
    case DISPLAY_STYLE_INT32:
        return value.As<int32_t>();
    case DISPLAY_STYLE_UINT64:
    case DISPLAY_STYLE_INT64:
        return value.As<uint64_t>();
    default:
        return std::nullopt;
    }
}

std::optional<std::u16string> FormatTypedValue(const TypedValue& value, DisplayStyle style, NumberFormat format) {
    if (!value.HasValue()) {
        return std::nullopt;
    }
    if (const std::optional<uint64_t> number = ReadTypedInteger(value, style)) {
        return FormatTypedInteger(*number, EffectiveFormat(style, format));
    }

    switch (style) {
    case DISPLAY_STYLE_STRING:
    case DISPLAY_STYLE_OPTION:
    case DISPLAY_STYLE_PASSWORD:
    case DISPLAY_STYLE_READONLY_STRING:
        return value.AsText();
    case DISPLAY_STYLE_BOOLEAN:
        return value.As<uint8_t>() != 0 ? u"1" : u"0";
    case DISPLAY_STYLE_DATE: {
        const auto date = value.As<EFI_TIME>();
        return FormatText(u"%02d/%02d/%04d", date.Month, date.Day, date.Year);
    }
    case DISPLAY_STYLE_TIME:
    case DISPLAY_STYLE_TIME_HM:
        return FormatTypedTime(value.As<EFI_TIME>(), style);
    default:
        return std::nullopt;
    }
}

std::u16string FormatTypedTime(const EFI_TIME& time, DisplayStyle style) {
    return style == DISPLAY_STYLE_TIME_HM ? FormatText(u"%02d:%02d", time.Hour, time.Minute)
                                          : FormatText(u"%02d:%02d:%02d", time.Hour, time.Minute, time.Second);
}

void ParseTypedValue(std::u16string_view text, TypedValue& value, DisplayStyle style, NumberFormat format) {
    if (IsIntegerStyle(style)) {
        format = EffectiveFormat(style, format);
        const auto number = format == NUMBER_FORMAT_HEX ? ParseHexValue(text) : ParseDecimalValue(text, format);
        value = number ? TypedValue::From(*number) : TypedValue();
        return;
    }

    switch (style) {
    case DISPLAY_STYLE_STRING:
    case DISPLAY_STYLE_OPTION:
    case DISPLAY_STYLE_PASSWORD:
        value = TypedValue::FromText(text);
        break;
    case DISPLAY_STYLE_BOOLEAN:
    case DISPLAY_STYLE_DATE:
    case DISPLAY_STYLE_TIME:
        break;
    default:
        value = {};
    }
}

uint16_t CountTypedDigits(const TypedValue& value, NumberFormat format, DisplayStyle style) {
    const uint64_t number = ReadTypedInteger(value, style).value_or(0);
    return number == 0 ? 0 : static_cast<uint16_t>(FormatTypedInteger(number, EffectiveFormat(style, format)).size());
}
