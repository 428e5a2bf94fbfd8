#include "tests/support/png_files.h"

#include "platform/bytes.h"

#include "SkColorPriv.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

namespace host {
namespace {

constexpr size_t MEBIBYTE = size_t{1} << 20;
// After the signature and the header.
constexpr size_t PNG_FIRST_CHUNK = 33;

void PutBigEndian32(std::span<uint8_t> bytes, uint32_t value) {
    ByteWriter(bytes).U32BigEndian(value);
}

void Append(Bytes& bytes, const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// The samples of one row of the pattern.
Bytes PatternRow(int y, int width) {
    Bytes row;
    for (int x = 0; x < width; ++x) {
        const SkPMColor color = PatternAt(x, y);
        row.insert(row.end(), {static_cast<uint8_t>(SkGetPackedR32(color)), static_cast<uint8_t>(SkGetPackedG32(color)),
                               static_cast<uint8_t>(SkGetPackedB32(color))});
    }
    return row;
}

// A zlib stream, made a piece at a time.
class ZlibStream {
public:
    ZlibStream() { EXPECT_EQ(deflateInit(&m_stream, Z_BEST_COMPRESSION), Z_OK); }
    ~ZlibStream() { deflateEnd(&m_stream); }
    ZlibStream(const ZlibStream&) = delete;
    ZlibStream& operator=(const ZlibStream&) = delete;

    Bytes Add(const Bytes& input, int flush) {
        constexpr size_t ROOM_FOR_A_FLUSH = 64;
        Bytes output(deflateBound(&m_stream, input.size()) + ROOM_FOR_A_FLUSH);
        m_stream.next_in = const_cast<Bytef*>(input.data());
        m_stream.avail_in = static_cast<uInt>(input.size());
        m_stream.next_out = output.data();
        m_stream.avail_out = static_cast<uInt>(output.size());
        EXPECT_EQ(deflate(&m_stream, flush), flush == Z_FINISH ? Z_STREAM_END : Z_OK);
        output.resize(output.size() - m_stream.avail_out);
        return output;
    }

private:
    z_stream m_stream{};
};

} // namespace

SkPMColor PatternAt(int x, int y) {
    return SkPackARGB32(SK_AlphaOPAQUE, static_cast<U8CPU>(x * 16 + 8), static_cast<U8CPU>(y * 16 + 8),
                        static_cast<U8CPU>(x * 7 + y * 3));
}

Bytes WritePatternPng(int width, int height, bool interlaced) {
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &file,
        [](png_structp writer, png_bytep data, size_t size) {
            auto& output = *static_cast<Bytes*>(png_get_io_ptr(writer));
            output.insert(output.end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<Bytes> rows;
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < height; ++y) {
        rows.push_back(PatternRow(y, width));
    }
    for (Bytes& row : rows) {
        rowPointers.push_back(row.data());
    }
    png_set_rows(png, info, rowPointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

Bytes PngChunk(const std::string& type, const Bytes& data) {
    Bytes chunk(sizeof(uint32_t));
    PutBigEndian32(chunk, static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), type.begin(), type.end());
    Append(chunk, data);
    const uint32_t checksum = crc32(0, &chunk[sizeof(uint32_t)], static_cast<uInt>(chunk.size() - sizeof(uint32_t)));
    chunk.resize(chunk.size() + sizeof(uint32_t));
    PutBigEndian32(std::span(chunk).last(sizeof(uint32_t)), checksum);
    return chunk;
}

// The keyword, then the compression method, and for international text the flag before it and an empty language and
// translated keyword after it.
Bytes CompressedTextChunk(const std::string& type, size_t size) {
    const Bytes keyword = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
    Bytes data = keyword;
    Append(data, type == "iTXt" ? Bytes{1, 0, 0, 0} : Bytes{0});
    Append(data, ZlibStream().Add(Bytes(size), Z_FINISH));
    return PngChunk(type, data);
}

Bytes PatternPngWith(int width, int height, const Bytes& chunks) {
    Bytes file = WritePatternPng(width, height, false);
    file.insert(file.begin() + PNG_FIRST_CHUNK, chunks.begin(), chunks.end());
    return file;
}

Bytes PngWithThousandTexts() {
    const Bytes text = CompressedTextChunk("zTXt", 8 * MEBIBYTE);
    Bytes texts;
    for (int i = 0; i < 1000; ++i) {
        Append(texts, text);
    }
    return PatternPngWith(4, 4, texts);
}

// Each run of zeros is flushed whole, so that a copy of it inflates to the same zeros wherever it stands.
Bytes PngWithDataPastItsRows() {
    constexpr int SIDE = 16;
    constexpr size_t ZERO_RUNS = 1024;
    constexpr size_t CHUNK_SIZE = 64 * 1024;
    Bytes rows;
    for (int y = 0; y < SIDE; ++y) {
        rows.push_back(0);
        Append(rows, PatternRow(y, SIDE));
    }
    const Bytes zeros(MEBIBYTE);
    ZlibStream stream;
    Bytes data = stream.Add(rows, Z_FULL_FLUSH);
    const Bytes zeroRun = stream.Add(zeros, Z_FULL_FLUSH);
    Bytes end = stream.Add({}, Z_FINISH);
    uLong checksum = adler32(adler32(0, nullptr, 0), rows.data(), static_cast<uInt>(rows.size()));
    const uLong zerosChecksum = adler32(adler32(0, nullptr, 0), zeros.data(), static_cast<uInt>(zeros.size()));
    for (size_t i = 0; i < ZERO_RUNS; ++i) {
        Append(data, zeroRun);
        checksum = adler32_combine(checksum, zerosChecksum, static_cast<z_off_t>(zeros.size()));
    }
    PutBigEndian32(std::span(end).last(sizeof(uint32_t)), static_cast<uint32_t>(checksum));
    Append(data, end);

    const Bytes picture = WritePatternPng(SIDE, SIDE, false);
    Bytes file(picture.begin(), picture.begin() + PNG_FIRST_CHUNK);
    for (size_t start = 0; start < data.size(); start += CHUNK_SIZE) {
        const auto from = data.begin() + static_cast<ptrdiff_t>(start);
        Append(file,
               PngChunk("IDAT", Bytes(from, from + static_cast<ptrdiff_t>(std::min(CHUNK_SIZE, data.size() - start)))));
    }
    file.back() ^= 0xFF;
    Append(file, PngChunk("IEND", {}));
    return file;
}

} // namespace host
