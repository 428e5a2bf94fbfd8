#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The raw bytes of a setting, as they travel to a widget and back. A display style says how to read them. No bytes at
// all means no value; an empty text still has its terminator.
class TypedValue {
public:
    TypedValue() = default;

    static TypedValue FromBytes(std::span<const uint8_t> bytes);
    // UTF-16 with a terminator.
    static TypedValue FromText(std::u16string_view text);
    template <typename T>
    requires std::is_trivially_copyable_v<T>
    static TypedValue From(const T& value) { return FromBytes({reinterpret_cast<const uint8_t*>(&value), sizeof(T)}); }

    bool HasValue() const { return !m_bytes.empty(); }
    std::span<const uint8_t> Bytes() const { return m_bytes; }

    // The text up to its terminator, or to the end of the bytes.
    std::u16string AsText() const;
    // The leading bytes as a `T`; bytes that are missing read as zero.
    template <typename T>
    requires std::is_trivially_copyable_v<T> T As()
    const {
        T value{};
        std::copy_n(m_bytes.begin(), std::min(sizeof(T), m_bytes.size()), reinterpret_cast<uint8_t*>(&value));
        return value;
    }

    bool operator==(const TypedValue&) const = default;

private:
    std::vector<uint8_t> m_bytes;
};
