#include "platform/text.h"

namespace {

template <typename Character>
std::basic_string_view<Character> UpToTerminator(std::span<const Character> field) {
    const std::basic_string_view<Character> whole(field.data(), field.size());
    return whole.substr(0, whole.find(Character{}));
}

template <typename To, typename From>
bool CopyCharacters(std::span<To> destination, std::basic_string_view<From> source) {
    if (destination.empty())
        return false;
    const size_t count = std::min(source.size(), destination.size() - 1);
    for (size_t i = 0; i < count; ++i)
        destination[i] = static_cast<To>(static_cast<std::make_unsigned_t<From>>(source[i]));
    destination[count] = 0;
    return count == source.size();
}

template <typename Character>
PoolString Duplicate(std::basic_string_view<Character> text) {
    PoolString copy = MakePoolBuffer<char16_t>(text.size() + 1);
    if (copy)
        CopyText({copy.get(), text.size() + 1}, text);
    return copy;
}

template <typename Character>
std::optional<uint64_t> ParseDigits(std::basic_string_view<Character> digits, unsigned base) {
    if (digits.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (const Character character : digits) {
        const std::optional<uint8_t> digit = HexDigitValue(static_cast<char16_t>(character));
        if (!digit || *digit >= base || value > (UINT64_MAX - *digit) / base)
            return std::nullopt;
        value = value * base + *digit;
    }
    return value;
}

std::string_view FindLanguageWithPrefix(std::string_view supported, std::string_view prefix) {
    while (!supported.empty()) {
        const std::string_view tag = supported.substr(0, supported.find(';'));
        if (tag.starts_with(prefix) && (tag.size() == prefix.size() || tag[prefix.size()] == '-'))
            return tag;
        supported.remove_prefix(std::min(tag.size() + 1, supported.size()));
    }
    return {};
}

} // namespace

std::u16string_view BoundedText(std::span<const char16_t> field) {
    return UpToTerminator(field);
}

std::string_view BoundedText(std::span<const char> field) {
    return UpToTerminator(field);
}

bool CopyText(std::span<char16_t> destination, std::u16string_view source) {
    return CopyCharacters(destination, source);
}

bool CopyText(std::span<char16_t> destination, std::string_view source) {
    return CopyCharacters(destination, source);
}

bool CopyText(std::span<char> destination, std::string_view source) {
    return CopyCharacters(destination, source);
}

bool CopyText(std::span<char> destination, std::u16string_view source) {
    return CopyCharacters(destination, source);
}

bool AppendText(std::span<char16_t> destination, std::u16string_view source) {
    return CopyText(destination.subspan(BoundedText(destination).size()), source);
}

PoolString DuplicateText(std::u16string_view text) {
    return Duplicate(text);
}

PoolString DuplicateText(std::string_view text) {
    return Duplicate(text);
}

bool EqualsIgnoringCase(std::u16string_view first, std::u16string_view second) {
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [](char16_t a, char16_t b) { return ToUpperAscii(a) == ToUpperAscii(b); });
}

std::optional<uint64_t> ParseUnsigned(std::u16string_view digits, unsigned base) {
    return ParseDigits(digits, base);
}

std::optional<uint64_t> ParseUnsigned(std::string_view digits, unsigned base) {
    return ParseDigits(digits, base);
}

std::string_view FindBestLanguage(std::string_view supported, std::string_view wanted) {
    while (!wanted.empty()) {
        if (const std::string_view tag = FindLanguageWithPrefix(supported, wanted); !tag.empty())
            return tag;
        const size_t lastDash = wanted.rfind('-');
        wanted = wanted.substr(0, lastDash != std::string_view::npos ? lastDash : 0);
    }
    return {};
}
