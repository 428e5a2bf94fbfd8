// Picking values out of the lines of text that a server sends.
#pragma once

#include "platform/bytes.h"
#include "platform/text.h"

inline std::string_view AsAscii(ByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Takes the first line off `text` and gives it without its line end.
constexpr std::string_view TakeLine(std::string_view& text) {
    const std::string_view line = TakeListItem(text, '\n');
    return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

constexpr std::string_view WithoutLeadingBlanks(std::string_view text) {
    return text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
}

// The number that the text starts with; nothing when there is none or it overflows.
inline std::optional<uint64_t> LeadingDecimal(std::string_view text) {
    return ParseUnsigned(text.substr(0, text.find_first_not_of("0123456789")));
}
