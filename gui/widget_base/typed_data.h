#pragma once

#include "gui/widget_base/display_style.h"

#include <variant>

// What kind of data record goes with a widget's value.
enum DataStyle : uint32_t {
    DATA_STYLE_NONE = 0,
    DATA_STYLE_STRING = 201,
    DATA_STYLE_OPTION_LIST = 202,
    DATA_STYLE_OPTION = 203,
    DATA_STYLE_INT8 = 204,
    DATA_STYLE_INT16 = 205,
    DATA_STYLE_INT32 = 206,
    DATA_STYLE_INT64 = 207,
    DATA_STYLE_UINT8 = 208,
    DATA_STYLE_UINT16 = 209,
    DATA_STYLE_UINT32 = 210,
    DATA_STYLE_UINT64 = 211,
};

// The lengths that a text may have, in characters.
struct StringLimits {
    uint16_t minimumLength = 0;
    uint16_t maximumLength = 0;
};

struct OptionList {
    // An option may have no text.
    std::vector<std::optional<std::u16string>> options;
    // When present, a drop-down shows it in place of the chosen option.
    std::optional<std::u16string> title;
};

// The range of a number of any width. With NUMBER_FORMAT_SIGNED the bounds are sign-extended to 64 bits.
struct NumberRange {
    uint64_t minimum = 0;
    uint64_t maximum = 0;
    uint64_t step = 0;
    NumberFormat format = NUMBER_FORMAT_SIGNED;
};

// A widget's data record, which owns all that it holds. Read it with `std::get_if`.
using TypedData = std::variant<std::monostate, StringLimits, OptionList, NumberRange>;
