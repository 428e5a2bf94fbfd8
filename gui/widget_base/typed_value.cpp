#include "gui/widget_base/typed_value.h"

TypedValue TypedValue::FromBytes(std::span<const uint8_t> bytes) {
    TypedValue value;
    value.m_bytes.assign(bytes.begin(), bytes.end());
    return value;
}

TypedValue TypedValue::FromText(std::u16string_view text) {
    TypedValue value = FromBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size() * sizeof(char16_t)});
    value.m_bytes.resize(value.m_bytes.size() + sizeof(char16_t));
    return value;
}

std::u16string TypedValue::AsText() const {
    std::u16string text;
    for (size_t offset = 0; offset + 1 < m_bytes.size(); offset += sizeof(char16_t)) {
        const auto unit = static_cast<char16_t>(m_bytes[offset] | m_bytes[offset + 1] << 8);
        if (unit == 0) {
            break;
        }
        text.push_back(unit);
    }
    return text;
}
