#include "platform/format.h"

#include "platform/text.h"

namespace {

using Kind = FormatArgument::Kind;

constexpr size_t NO_PRECISION = SIZE_MAX;
// Keeps a damaged format from asking for gigabytes of padding.
constexpr size_t MAX_FIELD_WIDTH = 4096;

struct Directive {
    bool alignLeft = false;
    bool padWithZeros = false;
    char positiveSign = 0;
    size_t width = 0;
    size_t precision = NO_PRECISION;
    char16_t conversion = 0;
};

template <typename Character>
class Formatter {
public:
    Formatter(std::span<Character> buffer, std::basic_string_view<Character> format, FormatArguments arguments)
        : m_buffer(buffer), m_format(format), m_arguments(arguments) {}

    size_t Run() {
        while (!m_format.empty()) {
            const char16_t character = Take();
            if (character == u'%')
                PutDirective(ParseDirective());
            else
                Put(character);
        }
        if (!m_buffer.empty())
            m_buffer[std::min(m_length, m_buffer.size() - 1)] = 0;
        return m_length;
    }

private:
    char16_t Peek() const { return m_format.empty() ? 0 : static_cast<std::make_unsigned_t<Character>>(m_format[0]); }

    char16_t Take() {
        const char16_t character = Peek();
        m_format.remove_prefix(m_format.empty() ? 0 : 1);
        return character;
    }

    bool TakeIf(char16_t character) { return Peek() == character && Take() != 0; }

    FormatArgument NextArgument() {
        return m_nextArgument < m_arguments.size() ? m_arguments[m_nextArgument++] : FormatArgument();
    }

    size_t ParseCount() {
        if (TakeIf(u'*'))
            return std::min<size_t>(NextArgument().number, MAX_FIELD_WIDTH);
        size_t count = 0;
        while (IsDecimalDigit(Peek()))
            count = std::min<size_t>(count * 10 + (Take() - u'0'), MAX_FIELD_WIDTH);
        return count;
    }

    Directive ParseDirective() {
        Directive directive;
        for (;;) {
            if (TakeIf(u'-'))
                directive.alignLeft = true;
            else if (TakeIf(u'0'))
                directive.padWithZeros = true;
            else if (Peek() == u'+' || Peek() == u' ')
                directive.positiveSign = static_cast<char>(Take());
            else
                break;
        }
        directive.width = ParseCount();
        if (TakeIf(u'.'))
            directive.precision = ParseCount();
        while (Peek() == u'l' || Peek() == u'L' || Peek() == u'h')
            Take();
        directive.conversion = Take();
        return directive;
    }

    void PutDirective(const Directive& directive) {
        switch (directive.conversion) {
        case u'd':
        case u'i':
        case u'u':
            return PutNumber(directive, NextArgument(), 10);
        case u'x':
        case u'X':
        case u'p':
            return PutNumber(directive, NextArgument(), 16);
        case u's':
        case u'S':
        case u'a':
            return PutText(directive, NextArgument());
        case u'c':
            return PutCharacter(directive, NextArgument());
        case u'g':
            return PutGuid(NextArgument());
        case u'r':
            return PutStatus(directive, NextArgument());
        case 0:
            return;
        default:
            return Put(directive.conversion);
        }
    }

    void PutNumber(const Directive& directive, const FormatArgument& argument, unsigned base) {
        if (argument.kind != Kind::Signed && argument.kind != Kind::Unsigned)
            return;
        const bool showsSign = argument.kind == Kind::Signed && base == 10 && directive.conversion != u'u';
        const bool negative = showsSign && static_cast<int64_t>(argument.number) < 0;
        const uint64_t ownBits = UINT64_MAX >> (64 - 8 * argument.size);
        uint64_t magnitude = negative ? 0 - argument.number : argument.number & ownBits;

        const char* alphabet = directive.conversion == u'x' ? "0123456789abcdef" : "0123456789ABCDEF";
        std::array<char, 20> digits;
        size_t count = 0;
        do {
            digits[count++] = alphabet[magnitude % base];
            magnitude /= base;
        } while (magnitude != 0);

        const char sign = negative ? '-' : directive.positiveSign;
        const size_t signLength = sign != 0 ? 1 : 0;
        size_t length = signLength + std::max(count, directive.precision != NO_PRECISION ? directive.precision : 0);
        if (directive.padWithZeros && !directive.alignLeft)
            length = std::max(length, directive.width);

        PutField(directive, length, [&] {
            PutRepeated(sign, signLength);
            PutRepeated(u'0', length - signLength - count);
            while (count != 0)
                Put(digits[--count]);
        });
    }

    void PutText(const Directive& directive, const FormatArgument& argument) {
        if (argument.kind != Kind::Utf16 && argument.kind != Kind::Ascii)
            return;
        const size_t length = std::min(argument.size, directive.precision);
        PutField(directive, length, [&] {
            for (size_t i = 0; i < length; ++i)
                Put(argument.kind == Kind::Utf16 ? static_cast<const char16_t*>(argument.pointer)[i]
                                                 : static_cast<const uint8_t*>(argument.pointer)[i]);
        });
    }

    void PutCharacter(const Directive& directive, const FormatArgument& argument) {
        if (argument.number != 0)
            PutField(directive, 1, [&] { Put(static_cast<char16_t>(argument.number)); });
    }

    void PutGuid(const FormatArgument& argument) {
        if (argument.kind != Kind::Guid)
            return;
        const EFI_GUID guid = *static_cast<const EFI_GUID*>(argument.pointer);
        const uint8_t* tail = guid.Data4;
        std::array<char, 37> text;
        PutText({}, Format(text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2, guid.Data3,
                           tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]));
    }

    // A text in place of the status is its name already, in the language of the message that shows it.
    void PutStatus(const Directive& directive, const FormatArgument& argument) {
        if (argument.kind == Kind::Utf16 || argument.kind == Kind::Ascii)
            return PutText(directive, argument);
        if (argument.kind != Kind::Signed && argument.kind != Kind::Unsigned)
            return;
        if (const std::string_view name = StatusName(argument.number); !name.empty())
            PutText(directive, name);
        else
            PutNumber(directive, argument, 16);
    }

    template <typename PutContent>
    void PutField(const Directive& directive, size_t length, PutContent putContent) {
        const size_t padding = directive.width - std::min(length, directive.width);
        PutRepeated(u' ', directive.alignLeft ? 0 : padding);
        putContent();
        PutRepeated(u' ', directive.alignLeft ? padding : 0);
    }

    void PutRepeated(char16_t character, size_t count) {
        for (size_t i = 0; i < count; ++i)
            Put(character);
    }

    void Put(char16_t character) {
        const bool fitsCharacterType = sizeof(Character) > 1 || character <= UINT8_MAX;
        if (m_length + 1 < m_buffer.size())
            m_buffer[m_length] = fitsCharacterType ? static_cast<Character>(character) : '?';
        ++m_length;
    }

    std::span<Character> m_buffer;
    std::basic_string_view<Character> m_format;
    FormatArguments m_arguments;
    size_t m_nextArgument = 0;
    size_t m_length = 0;
};

// By error number, from 1.
constexpr std::string_view ERROR_NAMES[] = {"Load Error",
                                            "Invalid Parameter",
                                            "Unsupported",
                                            "Bad Buffer Size",
                                            "Buffer Too Small",
                                            "Not Ready",
                                            "Device Error",
                                            "Write Protected",
                                            "Out of Resources",
                                            "Volume Corrupt",
                                            "Volume Full",
                                            "No Media",
                                            "Media Changed",
                                            "Not Found",
                                            "Access Denied",
                                            "No Response",
                                            "No Mapping",
                                            "Time Out",
                                            "Not Started",
                                            "Already Started",
                                            "Aborted",
                                            "ICMP Error",
                                            "TFTP Error",
                                            "Protocol Error",
                                            "Incompatible Version",
                                            "Security Violation",
                                            "CRC Error",
                                            "End of Media",
                                            "",
                                            "",
                                            "End of File",
                                            "Invalid Language",
                                            "Compromised Data",
                                            "IP Address Conflict",
                                            "HTTP Error"};

} // namespace

size_t FormatInto(std::span<char16_t> buffer, std::u16string_view format, FormatArguments arguments) {
    return Formatter<char16_t>(buffer, format, arguments).Run();
}

size_t FormatInto(std::span<char> buffer, std::string_view format, FormatArguments arguments) {
    return Formatter<char>(buffer, format, arguments).Run();
}

PoolString FormatArgumentsToPool(std::u16string_view format, FormatArguments arguments) {
    const size_t size = FormatInto(std::span<char16_t>(), format, arguments) + 1;
    PoolString text = MakePoolBuffer<char16_t>(size);
    if (text)
        FormatInto({text.get(), size}, format, arguments);
    return text;
}

std::u16string FormatArgumentsToText(std::u16string_view format, FormatArguments arguments) {
    std::u16string text(FormatInto(std::span<char16_t>(), format, arguments), u'\0');
    FormatInto({text.data(), text.size() + 1}, format, arguments);
    return text;
}

std::string_view StatusName(EFI_STATUS status) {
    if (status == EFI_SUCCESS)
        return "Success";
    const uint64_t index = (status ^ EFI_ERROR_BIT) - 1;
    return index < std::size(ERROR_NAMES) ? ERROR_NAMES[index] : "";
}
