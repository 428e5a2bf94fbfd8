#include "core/image/jpeg_markers.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

using Bytes = std::span<const uint8_t>;

constexpr size_t HUFFMAN_TABLE_COUNT = 2 * JPEG_TABLE_IDS;

constexpr uint8_t SAMPLED_1_BY_1 = 0x11;
constexpr uint8_t SAMPLED_2_BY_2 = 0x22;

constexpr uint8_t HUFFMAN_CLASS_AC = 0x10;

constexpr std::array<uint8_t, 5> JFIF_IDENTIFIER{'J', 'F', 'I', 'F', 0};

uint16_t BigEndian16(Bytes bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

// Collects the segments in front of the scan. Each table must come exactly once.
class SegmentParser {
public:
    explicit SegmentParser(JpegFile& jpeg) : m_jpeg(jpeg) {}

    bool Parse(uint8_t marker, Bytes body) {
        switch (marker) {
        case JPEG_MARKER_SOF0:
            return ParseFrame(body);
        case JPEG_MARKER_DHT:
            return ParseHuffmanTables(body);
        case JPEG_MARKER_DQT:
            return ParseQuantizationTables(body);
        case JPEG_MARKER_DRI:
            return ParseRestartInterval(body);
        case JPEG_MARKER_APP0:
            m_jpeg.hasJfifMarker |= body.size() >= JFIF_IDENTIFIER.size() &&
                                    std::equal(JFIF_IDENTIFIER.begin(), JFIF_IDENTIFIER.end(), body.begin());
            return true;
        default:
            return IsRestartMarker(marker) || (marker > JPEG_MARKER_APP0 && marker != JPEG_MARKER_PREFIX);
        }
    }

    bool IsComplete() const {
        const auto allSeen = [](const auto& seen) { return std::find(seen.begin(), seen.end(), false) == seen.end(); };
        return m_hasFrame && allSeen(m_hasQuantization) && allSeen(m_hasHuffman);
    }

private:
    // A frame without a width is no picture, and one of height 0 leaves its height to a segment after the scan, which
    // is not read.
    bool ParseFrame(Bytes body) {
        constexpr size_t HEIGHT = 1;
        constexpr size_t WIDTH = 3;
        constexpr size_t COUNT = 5;
        constexpr size_t COMPONENTS = 6;
        constexpr size_t COMPONENT_SIZE = 3;
        if (body.size() < COMPONENTS + JPEG_COMPONENT_COUNT * COMPONENT_SIZE || body[COUNT] != JPEG_COMPONENT_COUNT) {
            return false;
        }
        m_jpeg.height = BigEndian16(body, HEIGHT);
        m_jpeg.width = BigEndian16(body, WIDTH);
        if (m_jpeg.width == 0 || m_jpeg.height == 0) {
            return false;
        }

        for (size_t i = 0; i < JPEG_COMPONENT_COUNT; ++i) {
            const Bytes component = body.subspan(COMPONENTS + i * COMPONENT_SIZE, COMPONENT_SIZE);
            if (component[2] >= JPEG_TABLE_IDS) {
                return false;
            }
            m_jpeg.components[i].id = component[0];
            m_jpeg.components[i].quantization = component[2];
        }

        const auto samplingOf = [&](size_t component) { return body[COMPONENTS + component * COMPONENT_SIZE + 1]; };
        m_jpeg.sampling = JpegSampling::Unsupported;
        if (samplingOf(1) == SAMPLED_1_BY_1 && samplingOf(2) == SAMPLED_1_BY_1) {
            if (samplingOf(0) == SAMPLED_1_BY_1) {
                m_jpeg.sampling = JpegSampling::Full;
            } else if (samplingOf(0) == SAMPLED_2_BY_2) {
                m_jpeg.sampling = JpegSampling::HalfChroma;
            }
        }
        m_hasFrame = true;
        return true;
    }

    bool ParseQuantizationTables(Bytes body) {
        for (; !body.empty(); body = body.subspan(1 + JPEG_BLOCK_SIZE)) {
            const uint8_t id = body[0];
            if (body.size() <= JPEG_BLOCK_SIZE || id >= JPEG_TABLE_IDS || m_hasQuantization[id]) {
                return false;
            }
            std::copy_n(&body[1], JPEG_BLOCK_SIZE, m_jpeg.quantization[id].begin());
            m_hasQuantization[id] = true;
        }
        return true;
    }

    bool ParseHuffmanTables(Bytes body) {
        while (!body.empty()) {
            const bool isAc = (body[0] & HUFFMAN_CLASS_AC) != 0;
            const size_t id = body[0] & ~HUFFMAN_CLASS_AC;
            const size_t slot = 2 * id + (isAc ? 1 : 0);
            if (slot >= HUFFMAN_TABLE_COUNT || m_hasHuffman[slot]) {
                return false;
            }
            const size_t used = isAc ? BuildHuffmanTable(m_jpeg.ac[id], body) : BuildHuffmanTable(m_jpeg.dc[id], body);
            if (used == 0) {
                return false;
            }
            m_hasHuffman[slot] = true;
            body = body.subspan(used);
        }
        return true;
    }

    bool ParseRestartInterval(Bytes body) {
        if (body.size() < sizeof(uint16_t)) {
            return false;
        }
        m_jpeg.hasRestartSegment = true;
        m_jpeg.restartInterval = BigEndian16(body, 0);
        return true;
    }

    JpegFile& m_jpeg;
    bool m_hasFrame = false;
    std::array<bool, JPEG_TABLE_IDS> m_hasQuantization{};
    std::array<bool, HUFFMAN_TABLE_COUNT> m_hasHuffman{};
};

// Takes a segment's length field and body off the front of `rest`.
std::optional<Bytes> TakeSegmentBody(Bytes& rest) {
    if (rest.size() < sizeof(uint16_t)) {
        return std::nullopt;
    }
    const size_t length = BigEndian16(rest, 0);
    if (length < sizeof(uint16_t) || length > rest.size()) {
        return std::nullopt;
    }
    const Bytes body = rest.first(length).subspan(sizeof(uint16_t));
    rest = rest.subspan(length);
    return body;
}

// The three components must come in one scan, in the order of the frame: a file that sends them one after the other
// is not read. Each names its DC table in the high half of a byte and its AC table in the low half.
bool ParseInterleavedScan(Bytes body, JpegFile& jpeg) {
    constexpr size_t COMPONENT_SIZE = 2;
    if (body.size() < 1 + JPEG_COMPONENT_COUNT * COMPONENT_SIZE || body[0] != JPEG_COMPONENT_COUNT) {
        return false;
    }
    for (size_t i = 0; i < JPEG_COMPONENT_COUNT; ++i) {
        const Bytes selector = body.subspan(1 + i * COMPONENT_SIZE, COMPONENT_SIZE);
        JpegComponent& component = jpeg.components[i];
        component.dc = selector[1] >> 4;
        component.ac = selector[1] & 0x0F;
        if (selector[0] != component.id || component.dc >= JPEG_TABLE_IDS || component.ac >= JPEG_TABLE_IDS) {
            return false;
        }
    }
    return true;
}

} // namespace

bool IsJpegFile(std::span<const uint8_t> file) {
    return file.size() >= 2 && file[0] == JPEG_MARKER_PREFIX && file[1] == JPEG_MARKER_SOI;
}

bool ParseJpegMarkers(std::span<const uint8_t> file, JpegFile& jpeg) {
    jpeg = {};
    if (!IsJpegFile(file)) {
        return false;
    }
    SegmentParser parser(jpeg);
    while (file.size() >= 2 && file[0] == JPEG_MARKER_PREFIX) {
        const uint8_t marker = file[1];
        file = file.subspan(2);
        if (marker == JPEG_MARKER_SOI) {
            continue;
        }
        const std::optional<Bytes> body = TakeSegmentBody(file);
        if (body && marker == JPEG_MARKER_SOS) {
            jpeg.scan = file;
            return parser.IsComplete() && ParseInterleavedScan(*body, jpeg);
        }
        if (!body || !parser.Parse(marker, *body)) {
            return false;
        }
    }
    return false;
}

size_t BuildHuffmanTable(std::span<HUFFMAN_CODE_ENTRY> table, std::span<const uint8_t> definition) {
    constexpr size_t HEAD_SIZE = 1 + JPEG_MAX_CODE_LENGTH;
    if (definition.size() < HEAD_SIZE) {
        return 0;
    }
    const Bytes counts = definition.subspan(1, JPEG_MAX_CODE_LENGTH);
    const Bytes symbols = definition.subspan(HEAD_SIZE);
    const size_t total = std::accumulate(counts.begin(), counts.end(), size_t{0});
    if (total >= table.size() || total > symbols.size()) {
        return 0;
    }

    size_t next = 0;
    uint16_t code = 0;
    for (uint16_t length = 1; length <= JPEG_MAX_CODE_LENGTH; ++length) {
        for (size_t i = 0; i < counts[length - 1]; ++i, ++next) {
            table[next] = {.length = length, .code = code++, .symbol = symbols[next]};
        }
        code <<= 1;
    }
    table[next] = {.length = JPEG_MAX_CODE_LENGTH + 1, .code = 0, .symbol = 0};
    return HEAD_SIZE + total;
}
