#pragma once

#include "board/keyboard/key_layouts.h"
#include "platform/pool.h"

#include <span>

namespace board {

enum class KeyLook { Normal, Hovered, Pressed };

// Draws keys as opaque pixels. Their labels come from a sheet of white on black in the firmware volume.
class KeyPainter {
public:
    static constexpr uint32_t BACKGROUND = 0xFF0E1318;

    EFI_STATUS LoadLabels();

    // Fills the key's whole area. `pixels` begins at its top left corner and has `stride` pixels to a row.
    void Paint(std::span<uint32_t> pixels, int32_t stride, const Key& key, char16_t label, KeyLook look) const;

private:
    uint8_t GetLabelCoverage(char16_t label, int32_t x, int32_t y) const;

    PoolBytes m_sheet;
    size_t m_pixelOffset = 0;
};

} // namespace board
