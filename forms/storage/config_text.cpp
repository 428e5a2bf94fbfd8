#include "forms/storage/config_text.h"

#include "core/setup_data/records.h"
#include "core/util/config_hex.h"
#include "forms/browser/driver_call.h"
#include "platform/device_paths.h"
#include "platform/format.h"
#include "platform/text.h"

namespace {

using Text = std::u16string_view;

constexpr size_t DIGITS_PER_BYTE = 2;
constexpr size_t DIGITS_PER_CHARACTER = 4;

// Moves `text` behind the next occurrence of `key`.
bool SkipPast(Text& text, Text key) {
    const size_t position = text.find(key);
    if (position == Text::npos) {
        return false;
    }
    text.remove_prefix(position + key.size());
    return true;
}

bool SkipPastName(Text& text, Text name) {
    while (SkipPast(text, u"&")) {
        if (text.starts_with(name) && text.substr(name.size()).starts_with(u"=")) {
            text.remove_prefix(name.size() + 1);
            return true;
        }
    }
    return false;
}

void ParseConfigNumberValue(Text text, MutableByteSpan value) {
    const size_t digits = CountHexDigits(text);
    const size_t used = std::min(digits, value.size() * DIGITS_PER_BYTE);
    size_t size = value.size();
    std::fill(value.begin(), value.end(), 0);
    HexTextToLittleEndianBytes(value.data(), size, text.substr(digits - used, used));
}

// A name/value value of more than eight bytes is a text.
void ParseConfigNameValue(Text text, MutableByteSpan value) {
    if (value.size() <= sizeof(uint64_t)) {
        ParseConfigNumberValue(text, value);
        return;
    }
    const size_t characters = std::min(CountHexDigits(text) / DIGITS_PER_CHARACTER, value.size() / sizeof(char16_t));
    size_t size = value.size();
    std::fill(value.begin(), value.end(), 0);
    HexTextToUnicodeBytes(value.data(), size, text.substr(0, characters * DIGITS_PER_CHARACTER));
}

} // namespace

std::span<char16_t> ConfigText::Extend(size_t length) {
    m_failed = m_failed || !m_text.Resize(m_length + length + 1);
    if (m_failed) {
        return {};
    }
    return {m_text.data() + std::exchange(m_length, m_length + length), length + 1};
}

void ConfigText::Append(Text text) {
    if (const auto room = Extend(text.size()); !room.empty()) {
        CopyText(room, text);
    }
}

void ConfigText::AppendBytesInOrder(ByteSpan bytes) {
    if (const auto room = Extend(bytes.size() * DIGITS_PER_BYTE); !room.empty()) {
        BufferToConfigHex(room, bytes);
    }
}

EFI_STATUS ConfigText::AppendHeader(const SETUP_VARIABLE_RECORD& variable) {
    EFI_HANDLE driver = nullptr;
    if (const EFI_STATUS status = GetPackageListDriver(variable.HiiHandle, driver); EFI_ERROR(status)) {
        return status;
    }
    const EFI_DEVICE_PATH_PROTOCOL* path = DevicePathFromHandle(driver);
    if (path == nullptr) {
        return EFI_UNSUPPORTED;
    }
    Append(u"GUID=");
    AppendBytesInOrder(AsBytes(variable.Guid));
    Append(u"&NAME=");
    const Text name = BoundedText(variable.Name);
    if (const auto room = Extend(name.size() * DIGITS_PER_CHARACTER); !room.empty()) {
        size_t size = room.size_bytes();
        UnicodeToConfigHex(room.data(), size, name);
    }
    Append(u"&PATH=");
    AppendBytesInOrder(DevicePathBytes(path));
    return m_failed ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
}

void ConfigText::AppendOffsetWidthRequest(size_t offset, size_t width) {
    std::array<char16_t, 48> request;
    Append(Format(request, u"&OFFSET=%x&WIDTH=%x", offset, width));
}

void ConfigText::AppendBlock(ByteSpan value) {
    AppendOffsetWidthRequest(0, value.size());
    Append(u"&VALUE=");
    if (const auto room = Extend(value.size() * DIGITS_PER_BYTE); !room.empty()) {
        BytesToHexTextReversed(room, value);
    }
}

void ConfigText::AppendNameValue(Text name, ByteSpan value) {
    const PoolString digits = ValueToConfigHex(value);
    m_failed = m_failed || !digits;
    for (const Text part : {Text(u"&"), name, Text(u"="), TextView(digits), Text(u"&")}) {
        Append(part);
    }
}

std::optional<Text> TakeConfigElement(Text& text, Text key) {
    if (!text.starts_with(key)) {
        return std::nullopt;
    }
    const Text digits = text.substr(key.size(), CountHexDigits(text.substr(key.size())));
    text.remove_prefix(key.size() + digits.size());
    return digits;
}

EFI_STATUS ParseConfigAnswer(Text answer, Text name, MutableByteSpan value) {
    if (!answer.starts_with(u"GUID=") || !SkipPast(answer, u"&NAME=") || !SkipPast(answer, u"&PATH=")) {
        return EFI_NOT_FOUND;
    }
    if (!name.empty() && SkipPastName(answer, name)) {
        ParseConfigNameValue(answer, value);
        return EFI_SUCCESS;
    }
    if (name.empty() && SkipPast(answer, u"&OFFSET=") && SkipPast(answer, u"&WIDTH=") && SkipPast(answer, u"&VALUE=")) {
        ParseConfigNumberValue(answer, value);
        return EFI_SUCCESS;
    }
    return EFI_NOT_FOUND;
}

EFI_STATUS ApplyConfigBlocks(Text blocks, MutableByteSpan value) {
    EFI_STATUS status = EFI_NOT_FOUND;
    while (SkipPast(blocks, u"OFFSET=")) {
        const auto offset = ParseUnsigned(*TakeConfigElement(blocks, u""), 16);
        const auto widthDigits = TakeConfigElement(blocks, u"&WIDTH=");
        const auto valueDigits = TakeConfigElement(blocks, u"&VALUE=");
        if (!widthDigits || !valueDigits) {
            return EFI_NOT_FOUND;
        }
        const auto width = ParseUnsigned(*widthDigits, 16);
        if (!offset || !width || !FitsWithin(*offset, *width, value.size())) {
            return EFI_INVALID_PARAMETER;
        }
        ParseConfigNumberValue(*valueDigits, value.subspan(*offset, *width));
        status = EFI_SUCCESS;
    }
    return status;
}
