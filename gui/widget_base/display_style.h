#pragma once

#include "gui/widget_base/typed_value.h"
#include "platform/uefi/types.h"

#include <optional>

// How a value's bytes are read and shown.
enum DisplayStyle : uint32_t {
    DISPLAY_STYLE_NONE = 0,
    DISPLAY_STYLE_UINT8 = 101,
    DISPLAY_STYLE_UINT16 = 102,
    DISPLAY_STYLE_UINT32 = 103,
    DISPLAY_STYLE_UINT64 = 104,
    DISPLAY_STYLE_STRING = 105,
    DISPLAY_STYLE_OPTION = 106, // formats as a text; list widgets read their value as a 16-bit index
    DISPLAY_STYLE_BOOLEAN = 107,
    DISPLAY_STYLE_DATE = 108, // EFI_TIME, shown month first
    DISPLAY_STYLE_TIME = 109,
    DISPLAY_STYLE_INT8 = 110,
    DISPLAY_STYLE_INT16 = 111,
    DISPLAY_STYLE_INT32 = 112,
    DISPLAY_STYLE_INT64 = 113,
    DISPLAY_STYLE_PASSWORD = 114,
    DISPLAY_STYLE_READONLY_STRING = 115,
    DISPLAY_STYLE_TIME_HM = 116,
};

// DISPLAY_STYLE_UINT64 takes NUMBER_FORMAT_SIGNED for unsigned, since no 64-bit unsigned value is negative.
enum NumberFormat : uint8_t {
    NUMBER_FORMAT_SIGNED = 0,
    NUMBER_FORMAT_UNSIGNED = 16,
    NUMBER_FORMAT_HEX = 32,
};

// The value widened to 64 bits, with its sign for the signed styles. Nothing for a style that is no integer.
std::optional<uint64_t> ReadTypedInteger(const TypedValue& value, DisplayStyle style);

// Nothing without a value or for an unknown style.
std::optional<std::u16string> FormatTypedValue(const TypedValue& value, DisplayStyle style,
                                               NumberFormat format = NUMBER_FORMAT_SIGNED);

// Hours and minutes for DISPLAY_STYLE_TIME_HM, else with the seconds.
std::u16string FormatTypedTime(const EFI_TIME& time, DisplayStyle style);

// Integers become 8 bytes and texts a copy. The output is emptied for a number that does not parse or fit, and for the
// styles that cannot be edited; the boolean, date and time styles leave it alone. Decimal text without digits is 0.
void ParseTypedValue(std::u16string_view text, TypedValue& value, DisplayStyle style, NumberFormat format);

// The characters that an integer takes, minus sign included; 0 for the value 0.
uint16_t CountTypedDigits(const TypedValue& value, NumberFormat format, DisplayStyle style);
