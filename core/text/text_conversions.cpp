#include "core/text/text_conversions.h"

#include <algorithm>

#include "platform/format.h"

namespace {

uint64_t ParseDigits(std::u16string_view text, NumberBase base) {
    uint64_t value = 0;
    for (size_t index = 0; index < text.size() && IsDigitOfBase(text[index], base); index++) {
        value = value * base + *HexDigitValue(text[index]);
    }
    return value;
}

} // namespace

bool IsDigitOfBase(char16_t character, NumberBase base) {
    return base == NUMBER_HEXADECIMAL ? HexDigitValue(character).has_value() : IsDecimalDigit(character);
}

uint64_t ParseNumber(std::u16string_view text, NumberBase base) {
    switch (base) {
    case NUMBER_DECIMAL:
    case NUMBER_HEXADECIMAL:
        return ParseDigits(text, base);
    case NUMBER_SIGNED_DECIMAL:
        return text.starts_with(u'-') ? -ParseDigits(text.substr(1), NUMBER_DECIMAL)
                                      : ParseDigits(text, NUMBER_DECIMAL);
    }
    return 0;
}

NumberText FormatTwoDigits(uint32_t number) {
    NumberText text{};
    Format(text, u"%02d", number);
    return text;
}

void UpcaseStringN(char16_t* text, size_t count) {
    std::transform(text, text + count, text, ToUpperAscii);
}
