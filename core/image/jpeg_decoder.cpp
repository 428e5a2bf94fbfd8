#include "core/image/jpeg_decoder.h"

#include <algorithm>

#include "core/image/jpeg_math.h"
#include "platform/bytes.h"

namespace {

using Block = std::array<int16_t, JPEG_BLOCK_SIZE>;

// The row-major position of each coefficient, in the order in which a file stores them.
constexpr std::array<uint8_t, JPEG_BLOCK_SIZE> ZIG_ZAG{
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

constexpr int16_t LUMINANCE_LEVEL_SHIFT = 128;
constexpr uint16_t END_OF_BLOCK = 0;

// The bits of the entropy-coded data, without stuffed bytes and markers. Past the end they are all 0.
class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> data) : m_rest(data) {}

    uint16_t ReadJpegBit() {
        if (m_bitsLeft == 0) {
            m_byte = NextByte();
            m_bitsLeft = 8;
        }
        return (m_byte >> --m_bitsLeft) & 1;
    }

    bool SkipRestartMarker() {
        if (m_rest.size() < 2 || m_rest[0] != JPEG_MARKER_PREFIX || !IsRestartMarker(m_rest[1])) {
            return false;
        }
        m_rest = m_rest.subspan(2);
        m_bitsLeft = 0;
        return true;
    }

    bool HasEnded() const { return m_reachedEndMarker || m_cutOff; }
    bool IsCutOff() const { return m_cutOff; }

    // Whether at least `count` bytes of data come before the end marker or the end of the file. Reads them.
    bool HasBytes(uint64_t count) {
        for (uint64_t i = 0; i < count; ++i) {
            NextByte();
            if (HasEnded()) {
                return false;
            }
        }
        return true;
    }

private:
    uint8_t NextByte() {
        while (!HasEnded()) {
            const uint8_t byte = TakeByte();
            if (byte != JPEG_MARKER_PREFIX) {
                return byte;
            }
            const uint8_t marker = TakeByte();
            if (marker == 0) {
                return byte;
            }
            m_reachedEndMarker = marker == JPEG_MARKER_EOI;
        }
        return 0;
    }

    uint8_t TakeByte() {
        if (m_rest.empty()) {
            m_cutOff = true;
            return 0;
        }
        const uint8_t byte = m_rest.front();
        m_rest = m_rest.subspan(1);
        return byte;
    }

    std::span<const uint8_t> m_rest;
    uint8_t m_byte = 0;
    unsigned m_bitsLeft = 0;
    bool m_reachedEndMarker = false;
    bool m_cutOff = false;
};

struct HuffmanValue {
    uint16_t symbol = 0;
    int16_t value = 0;
};

size_t BlocksPerSide(const JpegFile& jpeg) {
    return jpeg.sampling == JpegSampling::HalfChroma ? 2 : 1;
}

class ScanDecoder {
public:
    ScanDecoder(const JpegFile& jpeg, std::span<Pixel> output, size_t stride)
        : m_jpeg(jpeg), m_output(output), m_stride(stride), m_rows(stride == 0 ? 0 : output.size() / stride),
          m_blocksPerSide(BlocksPerSide(jpeg)), m_bits(jpeg.scan) {}

    bool DecodeJpegMcus() {
        const size_t side = m_blocksPerSide * JPEG_BLOCK_SIDE;
        size_t decoded = 0;
        for (size_t y = 0; y < m_jpeg.height; y += side) {
            for (size_t x = 0; x < m_jpeg.width && !m_bits.HasEnded(); x += side) {
                DecodeJpegMcu(x, y);
                ++decoded;
                if (m_jpeg.restartInterval != 0 && decoded % m_jpeg.restartInterval == 0 &&
                    m_bits.SkipRestartMarker()) {
                    m_predictors = {};
                }
            }
        }
        return !m_bits.IsCutOff();
    }

private:
    using Predictors = std::array<int16_t, JPEG_COMPONENT_COUNT>;

    void DecodeJpegMcu(size_t x, size_t y) {
        const size_t blockCount = m_blocksPerSide * m_blocksPerSide;
        std::array<Block, 4> luminance;
        for (size_t i = 0; i < blockCount; ++i) {
            luminance[i] = DecodeJpegBlock(0);
        }
        const Block cb = DecodeJpegBlock(1);
        const Block cr = DecodeJpegBlock(2);

        for (size_t i = 0; i < blockCount; ++i) {
            StoreJpegBlock(x + i % m_blocksPerSide * JPEG_BLOCK_SIDE, y + i / m_blocksPerSide * JPEG_BLOCK_SIDE,
                           luminance[i], cb, cr);
        }
    }

    // The chroma blocks cover the whole MCU in which the luminance block at (left, top) lies.
    void StoreJpegBlock(size_t left, size_t top, const Block& luminance, const Block& cb, const Block& cr) {
        const auto chromaOf = [this](size_t position) { return position / m_blocksPerSide % JPEG_BLOCK_SIDE; };
        for (size_t y = top; y < std::min(top + JPEG_BLOCK_SIDE, m_rows); ++y) {
            for (size_t x = left; x < std::min(left + JPEG_BLOCK_SIDE, m_stride); ++x) {
                const int16_t level = luminance[(y - top) * JPEG_BLOCK_SIDE + x - left];
                const size_t chroma = chromaOf(y) * JPEG_BLOCK_SIDE + chromaOf(x);
                m_output[y * m_stride + x] =
                    YCbCrToRgb(static_cast<int16_t>(level + LUMINANCE_LEVEL_SHIFT), cb[chroma], cr[chroma]);
            }
        }
    }

    Block DecodeJpegBlock(size_t componentIndex) {
        const JpegComponent& component = m_jpeg.components[componentIndex];
        const auto& quantization = m_jpeg.quantization[component.quantization];
        int16_t& predictor = m_predictors[componentIndex];
        Block block{};
        const auto store = [&](size_t index, int16_t value) {
            block[ZIG_ZAG[index]] = static_cast<int16_t>(value * quantization[index]);
        };

        HuffmanValue last;
        DecodeHuffmanSymbol(m_jpeg.dc[component.dc], last);
        predictor = static_cast<int16_t>(predictor + last.value);
        store(0, predictor);

        for (size_t index = 1; index < JPEG_BLOCK_SIZE; ++index) {
            DecodeHuffmanSymbol(m_jpeg.ac[component.ac], last);
            index += last.symbol >> 4;
            if (last.symbol == END_OF_BLOCK || index >= JPEG_BLOCK_SIZE) {
                break;
            }
            store(index, last.value);
        }

        for (size_t row = 0; row < JPEG_BLOCK_SIDE; ++row) {
            InverseDct8(&block[row * JPEG_BLOCK_SIDE], 1);
        }
        for (size_t column = 0; column < JPEG_BLOCK_SIDE; ++column) {
            InverseDct8(&block[column], JPEG_BLOCK_SIDE);
        }
        return block;
    }

    // Leaves `result` as it is when the bits match no code.
    void DecodeHuffmanSymbol(std::span<const HUFFMAN_CODE_ENTRY> table, HuffmanValue& result) {
        auto entry = table.begin();
        uint16_t code = 0;
        for (uint16_t length = 1; length <= JPEG_MAX_CODE_LENGTH; ++length) {
            code = static_cast<uint16_t>(code << 1 | m_bits.ReadJpegBit());
            for (; entry->length == length; ++entry) {
                if (entry->code == code) {
                    result = {.symbol = entry->symbol, .value = ReadSignedValue(entry->symbol & 0x0F)};
                    return;
                }
            }
        }
    }

    // A value whose first bit is clear is negative.
    int16_t ReadSignedValue(unsigned bitCount) {
        int value = 0;
        for (unsigned i = 0; i < bitCount; ++i) {
            value = value << 1 | m_bits.ReadJpegBit();
        }
        if (bitCount > 0 && (value >> (bitCount - 1)) == 0) {
            value -= (1 << bitCount) - 1;
        }
        return static_cast<int16_t>(value);
    }

    const JpegFile& m_jpeg;
    std::span<Pixel> m_output;
    size_t m_stride;
    size_t m_rows;
    size_t m_blocksPerSide;
    BitReader m_bits;
    Predictors m_predictors{};
};

// A symbol takes at least the bits of the table's shortest code, and one that matches no code takes the longest.
uint64_t LeastBitsPerSymbol(std::span<const HUFFMAN_CODE_ENTRY> table) {
    return std::min(table.front().length, JPEG_MAX_CODE_LENGTH);
}

// A block holds a DC symbol and at least one AC symbol.
uint64_t LeastBitsPerBlock(const JpegFile& jpeg, const JpegComponent& component) {
    return LeastBitsPerSymbol(jpeg.dc[component.dc]) + LeastBitsPerSymbol(jpeg.ac[component.ac]);
}

} // namespace

bool CanDecodeJpeg(const JpegFile& jpeg) {
    if (jpeg.sampling == JpegSampling::Unsupported) {
        return false;
    }
    const size_t side = BlocksPerSide(jpeg) * JPEG_BLOCK_SIDE;
    const uint64_t mcus = uint64_t{AlignUp(jpeg.width, side) / side} * (AlignUp(jpeg.height, side) / side);
    const uint64_t lumaBlocks = BlocksPerSide(jpeg) * BlocksPerSide(jpeg);
    const uint64_t bitsPerMcu = lumaBlocks * LeastBitsPerBlock(jpeg, jpeg.components[0]) +
                                LeastBitsPerBlock(jpeg, jpeg.components[1]) +
                                LeastBitsPerBlock(jpeg, jpeg.components[2]);
    return BitReader(jpeg.scan).HasBytes((mcus * bitsPerMcu + 7) / 8);
}

bool DecodeJpegScan(const JpegFile& jpeg, std::span<Pixel> output, size_t stride) {
    return jpeg.sampling != JpegSampling::Unsupported && ScanDecoder(jpeg, output, stride).DecodeJpegMcus();
}

EFI_STATUS DecodeJpegImage(std::span<const uint8_t> file, DecodedImage& image, std::span<Pixel> buffer) {
    JpegFile jpeg;
    // The size limit counts whole MCUs of the largest kind, so that it does not depend on the sampling.
    constexpr size_t LARGEST_MCU_SIDE = 2 * JPEG_BLOCK_SIDE;
    if (!ParseJpegMarkers(file, jpeg) || !CanDecodeJpeg(jpeg) ||
        uint64_t{AlignUp(jpeg.width, LARGEST_MCU_SIDE)} * AlignUp(jpeg.height, LARGEST_MCU_SIDE) >=
            DecodedImage::PIXEL_LIMIT) {
        return EFI_UNSUPPORTED;
    }
    const EFI_STATUS status = image.Allocate(jpeg.width, jpeg.height, buffer);
    if (EFI_ERROR(status)) {
        return status;
    }
    if (!DecodeJpegScan(jpeg, image.pixels, image.width)) {
        image = {};
        return EFI_UNSUPPORTED;
    }
    return EFI_SUCCESS;
}
