#include "core/util/config_hex.h"

#include "platform/bytes.h"
#include "platform/text.h"

namespace {

constexpr size_t DIGITS_PER_BYTE = 2;
constexpr size_t DIGITS_PER_CHARACTER = 4;
constexpr char16_t UPPER_DIGITS[] = u"0123456789ABCDEF";
constexpr char16_t LOWER_DIGITS[] = u"0123456789abcdef";

// Appends digits to a text that is terminated at all times. What does not fit is dropped.
class HexWriter {
public:
    HexWriter(std::span<char16_t> text, const char16_t* digits) : m_rest(text), m_digits(digits) {
        if (!m_rest.empty())
            m_rest[0] = u'\0';
    }

    void Byte(uint8_t byte) {
        if (m_rest.size() <= DIGITS_PER_BYTE)
            return;
        m_rest[0] = m_digits[byte >> 4];
        m_rest[1] = m_digits[byte & 0x0F];
        m_rest[2] = u'\0';
        m_rest = m_rest.subspan(DIGITS_PER_BYTE);
    }

    void Character(char16_t character) {
        Byte(static_cast<uint8_t>(character >> 8));
        Byte(static_cast<uint8_t>(character));
    }

private:
    std::span<char16_t> m_rest;
    const char16_t* m_digits;
};

// The last digits go into byte 0, for as many bytes as there are.
void StoreNumber(MutableByteSpan bytes, std::u16string_view digits) {
    for (uint8_t& byte : bytes) {
        const size_t count = std::min(digits.size(), DIGITS_PER_BYTE);
        byte = static_cast<uint8_t>(ParseUnsigned(digits.substr(digits.size() - count), 16).value_or(0));
        digits.remove_suffix(count);
    }
}

// Cuts `text` down to its digits and turns `size` from the room that there is into the room that they need.
EFI_STATUS MeasureDigits(std::u16string_view& text, size_t& size, size_t* digitCount) {
    text = text.substr(0, CountHexDigits(text));
    if (digitCount != nullptr)
        *digitCount = text.size();
    const size_t room = std::exchange(size, (text.size() + 1) / DIGITS_PER_BYTE);
    return room < size ? EFI_BUFFER_TOO_SMALL : EFI_SUCCESS;
}

} // namespace

size_t CountHexDigits(std::u16string_view text) {
    return static_cast<size_t>(std::find_if_not(text.begin(), text.end(), HexDigitValue) - text.begin());
}

EFI_STATUS HexTextToLittleEndianBytes(uint8_t* buffer, size_t& size, std::u16string_view text, size_t* digitCount) {
    const EFI_STATUS status = MeasureDigits(text, size, digitCount);
    if (!EFI_ERROR(status))
        StoreNumber({buffer, size}, text);
    return status;
}

EFI_STATUS HexTextToUnicodeBytes(uint8_t* buffer, size_t& size, std::u16string_view text, size_t* digitCount) {
    if (const EFI_STATUS status = MeasureDigits(text, size, digitCount); EFI_ERROR(status))
        return status;
    // A last group of one or two digits has room for a single byte only.
    for (size_t offset = 0; offset < size; offset += sizeof(char16_t)) {
        StoreNumber({buffer + offset, std::min(sizeof(char16_t), size - offset)},
                    text.substr(offset * DIGITS_PER_BYTE, DIGITS_PER_CHARACTER));
    }
    return EFI_SUCCESS;
}

void BytesToHexTextReversed(std::span<char16_t> text, std::span<const uint8_t> bytes) {
    HexWriter writer(text, UPPER_DIGITS);
    std::for_each(bytes.rbegin(), bytes.rend(), [&](uint8_t byte) { writer.Byte(byte); });
}

PoolString ValueToConfigHex(std::span<const uint8_t> value) {
    const size_t length = AlignUp(value.size(), sizeof(char16_t)) * DIGITS_PER_BYTE + 1;
    PoolString text = MakePoolBuffer<char16_t>(length);
    if (text == nullptr)
        return nullptr;
    if (value.size() <= sizeof(uint64_t)) {
        BytesToHexTextReversed({text.get(), length}, value);
        return text;
    }
    HexWriter writer({text.get(), length}, UPPER_DIGITS);
    for (size_t offset = 0; offset < value.size(); offset += sizeof(char16_t)) {
        const auto character = static_cast<char16_t>(LoadLittleEndian(value.subspan(offset)));
        if (character == u'\0')
            break;
        writer.Character(character);
    }
    return text;
}

EFI_STATUS UnicodeToConfigHex(char16_t* text, size_t& size, std::u16string_view string) {
    const size_t length = string.size() * DIGITS_PER_CHARACTER + 1;
    if (std::exchange(size, length * sizeof(char16_t)) < length * sizeof(char16_t))
        return EFI_BUFFER_TOO_SMALL;
    HexWriter writer({text, length}, LOWER_DIGITS);
    for (const char16_t character : string)
        writer.Character(character);
    return EFI_SUCCESS;
}

void BufferToConfigHex(std::span<char16_t> text, std::span<const uint8_t> bytes) {
    HexWriter writer(text, LOWER_DIGITS);
    for (const uint8_t byte : bytes)
        writer.Byte(byte);
}
