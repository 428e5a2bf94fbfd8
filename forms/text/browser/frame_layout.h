// How a page divides the text screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Also the order in which a page offers its frames an action.
enum FRAME_TYPE : uint32_t {
    FRAME_TYPE_CONTROLS,
    FRAME_TYPE_TITLE,
    FRAME_TYPE_HELP,
    FRAME_TYPE_NAVIGATION,
    FRAME_TYPE_MENU,
    FRAME_TYPE_BOTTOM_LINE,
    FRAME_TYPE_COUNT,
};

struct FRAME_LAYOUT_ENTRY {
    FRAME_TYPE type;
    uint8_t width;
    uint8_t height;
    uint8_t top;
    uint8_t left;
    uint8_t foreground;
    uint8_t background;
};

// In the order in which the frames are drawn.
using FrameLayoutTable = std::array<FRAME_LAYOUT_ENTRY, FRAME_TYPE_COUNT>;

// The columns between a frame's edge and its controls, on either side.
inline constexpr size_t CONTROL_INDENT = 2;

// ApplySetupLayoutMetrics sets both. The value column is counted from a control's left edge.
extern const FrameLayoutTable* gFrameLayoutTable;
extern size_t gValueColumn;

// Paints the ground and the lines that lie between the frames.
void DrawPageBackdrop();
