/*
 * Pins down how typed values turn into text, how text turns back into values, and how many digits
 * a number counts. Two of the tests run tables of cases and print the index of the failing one.
 * The style decides the width and kind of the value, and the number format decides how it is
 * written, though a style can overrule the format.
 */
#include "gui/widget_base/display_style.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayStyle, FormatsEveryKindOfValue) {
    // All bits set, so each style shows its own width: 4294967295 as unsigned 32 bits and -1 as
    // signed. In hexadecimal the signed 32-bit style widens to 64 bits and gives sixteen digits.
    const TypedValue ones = TypedValue::From(UINT64_MAX);
    const TypedValue time = TypedValue::From(EFI_TIME{.Year = 2024, .Month = 3, .Day = 7, .Hour = 9, .Minute = 5});
    const struct {
        TypedValue value;
        DisplayStyle style;
        NumberFormat format;
        // Empty where no text can be made, as for a time without a style or a value that holds
        // nothing.
        std::optional<std::u16string> text;
    } cases[] = {
        {ones, DISPLAY_STYLE_UINT32, NUMBER_FORMAT_UNSIGNED, u"4294967295"},
        {ones, DISPLAY_STYLE_INT32, NUMBER_FORMAT_SIGNED, u"-1"},
        {ones, DISPLAY_STYLE_UINT32, NUMBER_FORMAT_HEX, u"FFFFFFFF"},
        {ones, DISPLAY_STYLE_INT32, NUMBER_FORMAT_HEX, u"FFFFFFFFFFFFFFFF"},
        {ones, DISPLAY_STYLE_UINT64, NUMBER_FORMAT_SIGNED, u"18446744073709551615"},
        {TypedValue::From(INT64_MIN), DISPLAY_STYLE_INT64, NUMBER_FORMAT_SIGNED, u"-9223372036854775808"},
        {TypedValue::From<uint8_t>(0), DISPLAY_STYLE_UINT64, NUMBER_FORMAT_HEX, u"0"},
        {TypedValue::From<uint8_t>(2), DISPLAY_STYLE_BOOLEAN, {}, u"1"},
        {TypedValue::From<char16_t>(u'x'), DISPLAY_STYLE_STRING, {}, u"x"}, // no terminator
        {time, DISPLAY_STYLE_DATE, {}, u"03/07/2024"},
        {time, DISPLAY_STYLE_TIME, {}, u"09:05:00"},
        {time, DISPLAY_STYLE_TIME_HM, {}, u"09:05"},
        {time, DISPLAY_STYLE_NONE, {}, std::nullopt},
        {{}, DISPLAY_STYLE_STRING, {}, std::nullopt},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(FormatTypedValue(each.value, each.style, each.format), each.text) << &each - cases;
    }
}

TEST(DisplayStyle, ParsesNumbersExactlyOrNotAtAll) {
    const struct {
        std::u16string_view text;
        NumberFormat format;
        // Empty where the text must be refused. Hexadecimal refuses any foreign character, while
        // decimal stops at it: \" -12x\" gives -12 and \"x\" gives 0. Numbers beyond the range are
        // refused, not cut, and 0x20000000000001 would lose its last bit in a double.
        std::optional<uint64_t> number;
        DisplayStyle style = DISPLAY_STYLE_INT64;
    } cases[] = {
        {u"1a", NUMBER_FORMAT_HEX, 26},
        {u"", NUMBER_FORMAT_HEX, 0},
        {u"1g", NUMBER_FORMAT_HEX, std::nullopt},
        {u"20000000000001", NUMBER_FORMAT_HEX, 0x20000000000001},
        {u"10000000000000000", NUMBER_FORMAT_HEX, std::nullopt},
        {u" -12x", NUMBER_FORMAT_SIGNED, -12},
        {u"x", NUMBER_FORMAT_SIGNED, 0},
        {u"-9223372036854775808", NUMBER_FORMAT_SIGNED, INT64_MIN},
        {u"-9223372036854775809", NUMBER_FORMAT_SIGNED, std::nullopt},
        {u"9223372036854775808", NUMBER_FORMAT_SIGNED, std::nullopt},
        {u"18446744073709551615", NUMBER_FORMAT_UNSIGNED, UINT64_MAX},
        {u"18446744073709551616", NUMBER_FORMAT_UNSIGNED, std::nullopt},
        {u"-1", NUMBER_FORMAT_UNSIGNED, std::nullopt},
        {u"18446744073709551615", NUMBER_FORMAT_SIGNED, UINT64_MAX, DISPLAY_STYLE_UINT64},
        {u"-1", NUMBER_FORMAT_SIGNED, std::nullopt, DISPLAY_STYLE_UINT64},
    };
    for (const auto& each : cases) {
        // Starts with an old text, so a parser that merely left the value alone on bad input would
        // fail the comparison.
        TypedValue value = TypedValue::FromText(u"old");
        ParseTypedValue(each.text, value, each.style, each.format);
        // Negative numbers sit in the table as their 64-bit two's complement, so signed and
        // unsigned cases share one comparison.
        EXPECT_EQ(value, each.number ? TypedValue::From(*each.number) : TypedValue()) << &each - cases;
    }
}

TEST(DisplayStyle, ParsingOtherStylesCopiesKeepsOrEmpties) {
    TypedValue value;
    ParseTypedValue(u"secret", value, DISPLAY_STYLE_PASSWORD, {});
    // The date style leaves the value as it was, so the password text has to survive this call.
    ParseTypedValue(u"01/01/2000", value, DISPLAY_STYLE_DATE, {});
    EXPECT_EQ(value.AsText(), u"secret");
    // The read-only style does not keep the old value but empties it.
    ParseTypedValue(u"text", value, DISPLAY_STYLE_READONLY_STRING, {});
    EXPECT_FALSE(value.HasValue());
}

TEST(DisplayStyle, CountsDigitsWithTheSignAndNoneForZero) {
    // Three digits and the sign make 4.
    EXPECT_EQ(CountTypedDigits(TypedValue::From<int8_t>(-128), NUMBER_FORMAT_SIGNED, DISPLAY_STYLE_INT8), 4);
    EXPECT_EQ(CountTypedDigits(TypedValue::From<uint8_t>(255), NUMBER_FORMAT_HEX, DISPLAY_STYLE_UINT8), 2);
    // Zero counts no digits, although it is shown as \"0\".
    EXPECT_EQ(CountTypedDigits(TypedValue::From<uint8_t>(0), NUMBER_FORMAT_UNSIGNED, DISPLAY_STYLE_UINT8), 0);
    // The unsigned 64-bit style overrules the signed format, so the 20 digits of
    // 18446744073709551615 count, not the two characters of -1.
    EXPECT_EQ(CountTypedDigits(TypedValue::From(UINT64_MAX), NUMBER_FORMAT_SIGNED, DISPLAY_STYLE_UINT64), 20)
        << "as many as it shows";
}

} // namespace
