#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr size_t JPEG_BLOCK_SIDE = 8;
inline constexpr size_t JPEG_BLOCK_SIZE = JPEG_BLOCK_SIDE * JPEG_BLOCK_SIDE;
inline constexpr uint16_t JPEG_MAX_CODE_LENGTH = 16;
inline constexpr size_t JPEG_MAX_DC_CODES = 12;
inline constexpr size_t JPEG_MAX_AC_CODES = 162;

enum JPEG_MARKER : uint8_t {
    JPEG_MARKER_SOF0 = 0xC0,
    JPEG_MARKER_DHT = 0xC4,
    JPEG_MARKER_RST0 = 0xD0,
    JPEG_MARKER_RST7 = 0xD7,
    JPEG_MARKER_SOI = 0xD8,
    JPEG_MARKER_EOI = 0xD9,
    JPEG_MARKER_SOS = 0xDA,
    JPEG_MARKER_DQT = 0xDB,
    JPEG_MARKER_DRI = 0xDD,
    JPEG_MARKER_APP0 = 0xE0,
    JPEG_MARKER_PREFIX = 0xFF,
};

constexpr bool IsRestartMarker(uint8_t marker) {
    return marker >= JPEG_MARKER_RST0 && marker <= JPEG_MARKER_RST7;
}

// Tables hold their codes in canonical order and end with an entry longer than any code.
struct HUFFMAN_CODE_ENTRY {
    uint16_t length;
    uint16_t code;
    uint16_t symbol;
};

inline constexpr size_t JPEG_COMPONENT_COUNT = 3;
// Of each kind of table, quantisation, DC and AC, a file defines the ids 0 and 1.
inline constexpr size_t JPEG_TABLE_IDS = 2;

// Which tables the blocks of one component are decoded with, by id, as the frame and the scan name them.
struct JpegComponent {
    uint8_t id;
    uint8_t quantization;
    uint8_t dc;
    uint8_t ac;
};

enum class JpegSampling {
    Unsupported,
    Full,       // 4:4:4
    HalfChroma, // 4:2:0
};

// Everything that the segments of a baseline, three-component file say.
struct JpegFile {
    uint16_t width;
    uint16_t height;
    JpegSampling sampling;
    bool hasJfifMarker;
    bool hasRestartSegment;
    uint16_t restartInterval; // in MCUs; 0 for none
    // Y, Cb and Cr.
    std::array<JpegComponent, JPEG_COMPONENT_COUNT> components;
    // In zig-zag order.
    std::array<std::array<uint8_t, JPEG_BLOCK_SIZE>, JPEG_TABLE_IDS> quantization;
    std::array<std::array<HUFFMAN_CODE_ENTRY, JPEG_MAX_DC_CODES + 1>, JPEG_TABLE_IDS> dc;
    std::array<std::array<HUFFMAN_CODE_ENTRY, JPEG_MAX_AC_CODES + 1>, JPEG_TABLE_IDS> ac;
    std::span<const uint8_t> scan; // borrowed from the file
};

bool IsJpegFile(std::span<const uint8_t> file);

// False unless the file has a baseline frame of three components and of a width and a height, one scan of all three
// in the frame's order, two quantisation tables and four Huffman tables, and each component names tables that are
// there.
bool ParseJpegMarkers(std::span<const uint8_t> file, JpegFile& jpeg);

// Builds `table` from a DHT table that starts at its class byte. Returns the bytes used, or 0 when they are cut short
// or hold more codes than fit.
size_t BuildHuffmanTable(std::span<HUFFMAN_CODE_ENTRY> table, std::span<const uint8_t> definition);
