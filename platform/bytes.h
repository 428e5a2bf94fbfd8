// Bounded reading and writing of bytes that come from outside or go there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>

using ByteSpan = std::span<const uint8_t>;
using MutableByteSpan = std::span<uint8_t>;

// The bytes of one record or plain array.
template <typename T>
ByteSpan AsBytes(const T& record) {
    static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>);
    return {reinterpret_cast<const uint8_t*>(&record), sizeof(T)};
}

template <typename T>
MutableByteSpan AsMutableBytes(T& record) {
    static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>);
    return {reinterpret_cast<uint8_t*>(&record), sizeof(T)};
}

// The bytes of the elements of a container, span or string view.
template <typename Elements>
ByteSpan BytesOfElements(const Elements& elements) {
    return {reinterpret_cast<const uint8_t*>(std::data(elements)), std::size(elements) * sizeof(*std::data(elements))};
}

// Whether `size` bytes at `offset` lie inside `total` bytes; safe against overflow.
constexpr bool FitsWithin(size_t offset, size_t size, size_t total) {
    return offset <= total && size <= total - offset;
}

constexpr size_t AlignUp(size_t value, size_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

// The record at `offset`, if it lies wholly inside `bytes`.
template <typename T>
std::optional<T> ReadAt(ByteSpan bytes, size_t offset = 0) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!FitsWithin(offset, sizeof(T), bytes.size()))
        return std::nullopt;
    T record;
    std::memcpy(static_cast<void*>(&record), bytes.data() + offset, sizeof(T));
    return record;
}

inline bool SameBytes(ByteSpan first, ByteSpan second) {
    return std::equal(first.begin(), first.end(), second.begin(), second.end());
}

// Copies as much of `source` as fits and returns how many bytes that was.
size_t CopyBytes(MutableByteSpan destination, ByteSpan source);

// The little-endian number in the first (at most eight) bytes.
uint64_t LoadLittleEndian(ByteSpan bytes);

// Fills `bytes` with the low bytes of `value`, and with zeros beyond the eighth.
void StoreLittleEndian(MutableByteSpan bytes, uint64_t value);

uint8_t Sum8(ByteSpan bytes);
uint32_t Crc32(ByteSpan bytes);

// Reads front to back. A read past the end gives zeros and marks the reader as failed for good, so a parser can read a
// whole record and ask `Ok` once.
class ByteReader {
public:
    explicit ByteReader(ByteSpan bytes) : m_bytes(bytes) {}

    bool Ok() const { return !m_failed; }
    bool AtEnd() const { return Remaining() == 0; }
    size_t Position() const { return m_position; }
    size_t Remaining() const { return m_bytes.size() - m_position; }
    ByteSpan Rest() const { return m_bytes.subspan(m_position); }

    // The next `count` bytes; empty when fewer are left.
    ByteSpan Bytes(size_t count);
    void Skip(size_t count) { Bytes(count); }
    void Seek(size_t position);

    template <typename T>
    T Read() {
        return ReadAt<T>(Bytes(sizeof(T))).value_or(T{});
    }

    uint8_t U8() { return Read<uint8_t>(); }
    uint16_t U16() { return Read<uint16_t>(); }
    uint32_t U32() { return Read<uint32_t>(); }
    uint64_t U64() { return Read<uint64_t>(); }
    uint16_t U16BigEndian() { return __builtin_bswap16(U16()); }
    uint32_t U32BigEndian() { return __builtin_bswap32(U32()); }

private:
    ByteSpan m_bytes;
    size_t m_position = 0;
    bool m_failed = false;
};

// Writes front to back into a buffer of fixed size. What does not fit is dropped and marks the writer as failed.
class ByteWriter {
public:
    explicit ByteWriter(MutableByteSpan buffer) : m_buffer(buffer) {}

    bool Ok() const { return !m_failed; }
    size_t Position() const { return m_position; }
    MutableByteSpan Written() const { return m_buffer.first(m_position); }

    void Bytes(ByteSpan bytes);

    template <typename T>
    void Write(const T& record) {
        Bytes(AsBytes(record));
    }

    void U8(uint8_t value) { Write(value); }
    void U16(uint16_t value) { Write(value); }
    void U32(uint32_t value) { Write(value); }
    void U64(uint64_t value) { Write(value); }
    void U16BigEndian(uint16_t value) { U16(__builtin_bswap16(value)); }
    void U32BigEndian(uint32_t value) { U32(__builtin_bswap32(value)); }

private:
    MutableByteSpan m_buffer;
    size_t m_position = 0;
    bool m_failed = false;
};
