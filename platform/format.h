// The one formatter. Its directives are those of UEFI firmware:
//
//   %d %i %u   decimal           %s %S %a   UTF-16 or ASCII text     %g   GUID
//   %x %X %p   hexadecimal       %c         character                %r   status name
//
// %r names a status in English; given a text instead, the name of a status in another language, it prints that.
// with the flags "-", "+", " " and "0", a width and a precision (either may be "*"); "l" and "h" are skipped.
// Arguments carry their type, so a format from a string package can never make the formatter read a wrong one: a
// directive without a fitting argument prints nothing. Line ends are left as they are.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/pool.h"

class FormatArgument {
public:
    enum class Kind : uint8_t { None, Signed, Unsigned, Utf16, Ascii, Guid };

    FormatArgument() = default;

    template <typename T>
    requires std::is_integral_v<T> FormatArgument(T value)
        : kind(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned), size(sizeof(T)),
          number(static_cast<uint64_t>(value)) {}

    template <typename T>
    requires std::is_enum_v<T> FormatArgument(T value)
        : FormatArgument(static_cast<std::underlying_type_t<T>>(value)) {}

    FormatArgument(const void* address) : FormatArgument(reinterpret_cast<uintptr_t>(address)) {}
    FormatArgument(std::u16string_view text) : kind(Kind::Utf16), size(text.size()), pointer(text.data()) {}
    FormatArgument(std::string_view text) : kind(Kind::Ascii), size(text.size()), pointer(text.data()) {}
    FormatArgument(const char16_t* text) : FormatArgument(std::u16string_view(text != nullptr ? text : u"")) {}
    FormatArgument(const char* text) : FormatArgument(std::string_view(text != nullptr ? text : "")) {}
    FormatArgument(const PoolString& text) : FormatArgument(text.get()) {}
    FormatArgument(const EFI_GUID& guid) : kind(Kind::Guid), pointer(&guid) {}

    Kind kind = Kind::None;
    // The bytes of a number or the characters of a text.
    size_t size = 0;
    uint64_t number = 0;
    const void* pointer = nullptr;
};

using FormatArguments = std::span<const FormatArgument>;

template <typename... Arguments>
std::array<FormatArgument, sizeof...(Arguments)> PackFormatArguments(const Arguments&... arguments) {
    return {FormatArgument(arguments)...};
}

// Writes as much as fits, with a terminator, and returns the length of the whole text.
size_t FormatInto(std::span<char16_t> buffer, std::u16string_view format, FormatArguments arguments);
size_t FormatInto(std::span<char> buffer, std::string_view format, FormatArguments arguments);

PoolString FormatArgumentsToPool(std::u16string_view format, FormatArguments arguments);
std::u16string FormatArgumentsToText(std::u16string_view format, FormatArguments arguments);

// Formats into `buffer`, cut to fit and terminated, and returns what it then holds.
template <typename... Arguments>
std::u16string_view Format(std::span<char16_t> buffer, std::u16string_view format, const Arguments&... arguments) {
    FormatInto(buffer, format, PackFormatArguments(arguments...));
    return buffer.empty() ? u"" : buffer.data();
}

template <typename... Arguments>
std::string_view Format(std::span<char> buffer, std::string_view format, const Arguments&... arguments) {
    FormatInto(buffer, format, PackFormatArguments(arguments...));
    return buffer.empty() ? "" : buffer.data();
}

// Formats into a new pool buffer; null when there is no memory.
template <typename... Arguments>
PoolString FormatToPool(std::u16string_view format, const Arguments&... arguments) {
    return FormatArgumentsToPool(format, PackFormatArguments(arguments...));
}

template <typename... Arguments>
std::u16string FormatText(std::u16string_view format, const Arguments&... arguments) {
    return FormatArgumentsToText(format, PackFormatArguments(arguments...));
}

// "Not Found" for EFI_NOT_FOUND; empty for a status that has no name.
std::string_view StatusName(EFI_STATUS status);
