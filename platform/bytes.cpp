#include "platform/bytes.h"

#include <numeric>

#include <zlib.h>

size_t CopyBytes(MutableByteSpan destination, ByteSpan source) {
    const size_t count = std::min(destination.size(), source.size());
    if (count != 0)
        std::memmove(destination.data(), source.data(), count);
    return count;
}

uint64_t LoadLittleEndian(ByteSpan bytes) {
    uint64_t value = 0;
    CopyBytes(AsMutableBytes(value), bytes);
    return value;
}

void StoreLittleEndian(MutableByteSpan bytes, uint64_t value) {
    std::fill(bytes.begin(), bytes.end(), 0);
    CopyBytes(bytes, AsBytes(value));
}

uint8_t Sum8(ByteSpan bytes) {
    return static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0U));
}

uint32_t Crc32(ByteSpan bytes) {
    return static_cast<uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

ByteSpan ByteReader::Bytes(size_t count) {
    const size_t start = m_position;
    Seek(count <= Remaining() ? start + count : SIZE_MAX);
    return m_failed ? ByteSpan() : m_bytes.subspan(start, count);
}

void ByteReader::Seek(size_t position) {
    m_failed = m_failed || position > m_bytes.size();
    m_position = m_failed ? m_bytes.size() : position;
}

void ByteWriter::Bytes(ByteSpan bytes) {
    m_failed = m_failed || !FitsWithin(m_position, bytes.size(), m_buffer.size());
    if (!m_failed)
        m_position += CopyBytes(m_buffer.subspan(m_position), bytes);
}
