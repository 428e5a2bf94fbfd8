// Small routines for terminated UTF-16 and ASCII texts.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "platform/pool.h"

// A view of a terminated text; null is the empty text.
constexpr std::u16string_view TextView(const char16_t* text) {
    return text != nullptr ? text : u"";
}

constexpr std::string_view TextView(const char* text) {
    return text != nullptr ? text : "";
}

inline std::u16string_view TextView(const PoolString& text) {
    return TextView(text.get());
}

// The text in a field of fixed size, which need not hold a terminator.
std::u16string_view BoundedText(std::span<const char16_t> field);
std::string_view BoundedText(std::span<const char> field);

// Copies as much as fits, always with a terminator, and says whether all of it did. ASCII is widened; UTF-16 is
// narrowed to its low bytes.
bool CopyText(std::span<char16_t> destination, std::u16string_view source);
bool CopyText(std::span<char16_t> destination, std::string_view source);
bool CopyText(std::span<char> destination, std::string_view source);
bool CopyText(std::span<char> destination, std::u16string_view source);

// Appends to the terminated text in `destination`, like `CopyText`.
bool AppendText(std::span<char16_t> destination, std::u16string_view source);

// A terminated pool copy, or null.
PoolString DuplicateText(std::u16string_view text);
PoolString DuplicateText(std::string_view text);

constexpr char16_t ToUpperAscii(char16_t character) {
    return character >= u'a' && character <= u'z' ? static_cast<char16_t>(character - u'a' + u'A') : character;
}

constexpr char16_t ToLowerAscii(char16_t character) {
    return character >= u'A' && character <= u'Z' ? static_cast<char16_t>(character - u'A' + u'a') : character;
}

constexpr bool IsDecimalDigit(char16_t character) {
    return character >= u'0' && character <= u'9';
}

// The value of a hexadecimal digit of either case.
constexpr std::optional<uint8_t> HexDigitValue(char16_t character) {
    const size_t value = std::u16string_view(u"0123456789ABCDEF").find(ToUpperAscii(character));
    if (value == std::u16string_view::npos)
        return std::nullopt;
    return static_cast<uint8_t>(value);
}

// Takes the first item and its separator off a list such as "en-US;fr-FR".
template <typename Character>
constexpr std::basic_string_view<Character> TakeListItem(std::basic_string_view<Character>& list, Character separator) {
    const auto item = list.substr(0, list.find(separator));
    list.remove_prefix(std::min(item.size() + 1, list.size()));
    return item;
}

constexpr std::u16string_view WithoutTrailingBlanks(std::u16string_view text) {
    return text.substr(0, text.find_last_not_of(u' ') + 1);
}

bool EqualsIgnoringCase(std::u16string_view first, std::u16string_view second);

// The number that the whole of `digits` spells in `base` (up to 16); nothing when it is empty, holds anything else or
// overflows.
std::optional<uint64_t> ParseUnsigned(std::u16string_view digits, unsigned base = 10);
std::optional<uint64_t> ParseUnsigned(std::string_view digits, unsigned base = 10);

// The entry of the ";"-separated list `supported` that serves `wanted` best: the same tag, else one that shares its
// leading subtags. Empty when there is none.
std::string_view FindBestLanguage(std::string_view supported, std::string_view wanted);
