#include "board/keyboard/key_painter.h"

#include "platform/firmware_files.h"

#include <algorithm>
#include <cstring>

namespace board {
namespace {

// The sheet is a 24-bit BMP, bottom row first, with a cell for each label from the blank on.
constexpr EFI_GUID LABEL_SHEET_FILE = "6B0E3C52-7A41-4D8E-9C15-2F83D4A7B690"_guid;
constexpr int32_t CELL_SIZE = 32;
constexpr int32_t SHEET_COLUMNS = 16;
constexpr int32_t SHEET_HEIGHT = 7 * CELL_SIZE;
constexpr size_t BYTES_PER_PIXEL = 3;
constexpr size_t SHEET_ROW_BYTES = SHEET_COLUMNS * CELL_SIZE * BYTES_PER_PIXEL;
constexpr size_t BMP_PIXEL_OFFSET_FIELD = 10;

constexpr int32_t KEY_GAP = 2; // on every side
constexpr int32_t CORNER_RADIUS = 5;
constexpr uint32_t FULL_COVERAGE = 255;

struct KeyColors {
    uint32_t cap;
    uint32_t label;
};

KeyColors GetColors(const Key& key, KeyLook look) {
    switch (look) {
    case KeyLook::Pressed:
        return {0xFF1CECFE, 0xFF04161A};
    case KeyLook::Hovered:
        return {0xFF52616E, 0xFF1CECFE};
    default:
        return key.IsSymbol() ? KeyColors{0xFF1C252E, 0xFFC5CED6} : KeyColors{0xFF2A3540, 0xFFFFFFFF};
    }
}

uint32_t Blend(uint32_t below, uint32_t above, uint32_t coverage) {
    uint32_t result = 0xFF000000;
    for (const uint32_t shift : {0u, 8u, 16u}) {
        const uint32_t mixed =
            (below >> shift & 0xFF) * (FULL_COVERAGE - coverage) + (above >> shift & 0xFF) * coverage;
        result |= mixed / FULL_COVERAGE << shift;
    }
    return result;
}

// How much of a pixel the rounded cap covers, given the pixel's distances from the two nearest edges of the key.
uint32_t GetCapCoverage(int32_t fromSide, int32_t fromTopOrBottom) {
    const int32_t x = fromSide - KEY_GAP;
    const int32_t y = fromTopOrBottom - KEY_GAP;
    if (x < 0 || y < 0) {
        return 0;
    }
    if (x >= CORNER_RADIUS || y >= CORNER_RADIUS) {
        return FULL_COVERAGE;
    }
    // In a corner, count the samples of a finer grid that lie within the arc.
    constexpr int32_t GRID = 4;
    uint32_t inside = 0;
    for (int32_t sample = 0; sample < GRID * GRID; ++sample) {
        const int32_t dx = (CORNER_RADIUS - x) * GRID - sample % GRID;
        const int32_t dy = (CORNER_RADIUS - y) * GRID - sample / GRID;
        inside += dx * dx + dy * dy <= CORNER_RADIUS * CORNER_RADIUS * GRID * GRID;
    }
    return inside * FULL_COVERAGE / (GRID * GRID);
}

} // namespace

EFI_STATUS KeyPainter::LoadLabels() {
    const EFI_STATUS status = ReadFirmwareSection(LABEL_SHEET_FILE, EFI_SECTION_RAW, m_sheet);
    if (EFI_ERROR(status)) {
        return status;
    }
    uint32_t offset = 0;
    if (m_sheet.size() < BMP_PIXEL_OFFSET_FIELD + sizeof(offset)) {
        return EFI_VOLUME_CORRUPTED;
    }
    std::memcpy(&offset, &m_sheet[BMP_PIXEL_OFFSET_FIELD], sizeof(offset));
    m_pixelOffset = offset;
    return m_pixelOffset + SHEET_ROW_BYTES * SHEET_HEIGHT <= m_sheet.size() ? EFI_SUCCESS : EFI_VOLUME_CORRUPTED;
}

uint8_t KeyPainter::GetLabelCoverage(char16_t label, int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= CELL_SIZE || y >= CELL_SIZE) {
        return 0;
    }
    const int32_t cell = label - u' ';
    const int32_t column = cell % SHEET_COLUMNS * CELL_SIZE + x;
    const int32_t row = SHEET_HEIGHT - 1 - (cell / SHEET_COLUMNS * CELL_SIZE + y);
    return m_sheet[m_pixelOffset + static_cast<size_t>(row) * SHEET_ROW_BYTES +
                   static_cast<size_t>(column) * BYTES_PER_PIXEL];
}

void KeyPainter::Paint(std::span<uint32_t> pixels, int32_t stride, const Key& key, char16_t label, KeyLook look) const {
    const KeyColors colors = GetColors(key, look);
    const int32_t width = key.area.width;
    const int32_t height = key.area.height;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t cap = GetCapCoverage(std::min(x, width - 1 - x), std::min(y, height - 1 - y));
            const uint8_t ink = GetLabelCoverage(label, x - (width - CELL_SIZE) / 2, y - (height - CELL_SIZE) / 2);
            const int32_t pixel = y * stride + x;
            pixels[static_cast<size_t>(pixel)] = Blend(Blend(BACKGROUND, colors.cap, cap), colors.label, ink);
        }
    }
}

} // namespace board
