#pragma once

// The text of HII configuration strings: "GUID=...&NAME=...&PATH=..." and then "&OFFSET=...&WIDTH=...&VALUE=..."
// blocks for a buffer varstore, or "&Name=..." for a name/value one.

#include <string_view>

#include "platform/bytes.h"
#include "platform/pool.h"

struct SETUP_VARIABLE_RECORD;

// Builds a configuration string. Running out of memory sticks, so it is tested once at the end.
class ConfigText {
public:
    bool Failed() const { return m_failed; }
    // Terminated.
    std::u16string_view View() const { return {m_text.empty() ? u"" : m_text.data(), m_length}; }

    void Append(std::u16string_view text);
    // Names the variable and the driver that owns it, which must have a device path.
    EFI_STATUS AppendHeader(const SETUP_VARIABLE_RECORD& variable);
    void AppendOffsetWidthRequest(size_t offset, size_t width);
    // The block that holds a whole buffer.
    void AppendBlock(ByteSpan value);
    // "&Name=value&".
    void AppendNameValue(std::u16string_view name, ByteSpan value);

private:
    // Room for `length` more characters and the terminator; empty when memory runs out.
    std::span<char16_t> Extend(size_t length);
    void AppendBytesInOrder(ByteSpan bytes);

    PoolArray<char16_t> m_text;
    size_t m_length = 0;
    bool m_failed = false;
};

// Takes `key` and the hex digits behind it from the front of `text`; nothing when the text starts otherwise.
std::optional<std::u16string_view> TakeConfigElement(std::u16string_view& text, std::u16string_view key);

// Fills `value` from a driver's answer: the first VALUE, or with a name that name's value. Missing digits are zeros
// and surplus ones are dropped. EFI_NOT_FOUND when the answer lacks an element or has them out of order.
EFI_STATUS ParseConfigAnswer(std::u16string_view answer, std::u16string_view name, MutableByteSpan value);

// Writes each block into `value`. EFI_NOT_FOUND without a whole block; EFI_INVALID_PARAMETER for one that is malformed
// or lies beyond the value, whose earlier blocks have then been written already.
EFI_STATUS ApplyConfigBlocks(std::u16string_view blocks, MutableByteSpan value);
