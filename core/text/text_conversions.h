// Small conversions that the text-mode objects share with the rest of the engine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text.h"

enum NumberBase : uint8_t { NUMBER_DECIMAL = 10, NUMBER_HEXADECIMAL = 16, NUMBER_SIGNED_DECIMAL = 32 };

constexpr bool IsAsciiLetter(char16_t character) {
    return ToUpperAscii(character) != ToLowerAscii(character);
}

bool IsDigitOfBase(char16_t character, NumberBase base);

// Reads digits up to the first other character, wrapping around on overflow. An unknown base gives 0.
uint64_t ParseNumber(std::u16string_view text, NumberBase base);

using NumberText = std::array<char16_t, 11>;

// The number in at least two decimal digits.
NumberText FormatTwoDigits(uint32_t number);

// Turns a-z into A-Z in the first `count` characters.
void UpcaseStringN(char16_t* text, size_t count);
