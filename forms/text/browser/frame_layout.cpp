#include "forms/text/browser/frame_layout.h"

#include <algorithm>

#include "core/text/text_drawing.h"
#include "forms/text/text_browser.h"

namespace {

constexpr size_t WIDE_VALUE_COLUMN = 37;
constexpr size_t NARROW_VALUE_COLUMN = 24;

constexpr char16_t GLYPH_TOP_TEE = u'┬';
constexpr char16_t GLYPH_BOTTOM_TEE = u'┴';

// Type, width, height, top, left, foreground, background.
constexpr FrameLayoutTable WIDE_LAYOUT = {{
    {FRAME_TYPE_TITLE, 100, 1, 0, 0, TEXT_WHITE, TEXT_ON_BLUE},
    {FRAME_TYPE_MENU, 100, 1, 1, 0, TEXT_LIGHT_GRAY, TEXT_ON_BLUE},
    {FRAME_TYPE_CONTROLS, 64, 26, 3, 1, TEXT_BLUE, TEXT_ON_LIGHT_GRAY},
    {FRAME_TYPE_HELP, 32, 11, 3, 67, TEXT_BLUE, TEXT_ON_LIGHT_GRAY},
    {FRAME_TYPE_NAVIGATION, 32, 13, 16, 67, TEXT_BLUE, TEXT_ON_LIGHT_GRAY},
    {FRAME_TYPE_BOTTOM_LINE, 100, 1, 30, 0, TEXT_LIGHT_GRAY, TEXT_ON_BLUE},
}};

constexpr FrameLayoutTable NARROW_LAYOUT = {{
    {FRAME_TYPE_TITLE, 80, 1, 0, 0, TEXT_WHITE, TEXT_ON_BLUE},
    {FRAME_TYPE_MENU, 80, 1, 1, 0, TEXT_LIGHT_GRAY, TEXT_ON_BLUE},
    {FRAME_TYPE_CONTROLS, 51, 20, 3, 1, TEXT_BLUE, TEXT_ON_LIGHT_GRAY},
    {FRAME_TYPE_HELP, 25, 9, 3, 54, TEXT_BLUE, TEXT_ON_LIGHT_GRAY},
    {FRAME_TYPE_NAVIGATION, 25, 9, 13, 54, TEXT_BLUE, TEXT_ON_LIGHT_GRAY},
    {FRAME_TYPE_BOTTOM_LINE, 80, 1, 23, 0, TEXT_LIGHT_GRAY, TEXT_ON_BLUE},
}};

const FRAME_LAYOUT_ENTRY& LayoutOf(FRAME_TYPE type) {
    return *std::find_if(gFrameLayoutTable->begin(), gFrameLayoutTable->end(),
                         [type](const FRAME_LAYOUT_ENTRY& entry) { return entry.type == type; });
}

void FillRows(size_t firstRow, size_t rowCount, const FRAME_LAYOUT_ENTRY& frame) {
    WriteScreenGlyphs(0, firstRow, u' ', rowCount * gScreenColumns, frame.foreground | frame.background);
}

} // namespace

const FrameLayoutTable* gFrameLayoutTable = &NARROW_LAYOUT;
size_t gValueColumn = NARROW_VALUE_COLUMN;

void ApplySetupLayoutMetrics() {
    SetScreenTextMode();
    const bool isWide = gScreenColumns == SCREEN_MAX_COLUMNS;
    gFrameLayoutTable = isWide ? &WIDE_LAYOUT : &NARROW_LAYOUT;
    gValueColumn = isWide ? WIDE_VALUE_COLUMN : NARROW_VALUE_COLUMN;
}

void DrawPageBackdrop() {
    const FRAME_LAYOUT_ENTRY& menu = LayoutOf(FRAME_TYPE_MENU);
    const FRAME_LAYOUT_ENTRY& legend = LayoutOf(FRAME_TYPE_NAVIGATION);
    const size_t top = menu.top + 1;
    const size_t bottom = LayoutOf(FRAME_TYPE_BOTTOM_LINE).top - 1;
    const size_t divider = legend.left - 1;

    FillRows(menu.top, 1, menu);
    FillRows(top, bottom - top + 1, LayoutOf(FRAME_TYPE_CONTROLS));
    DrawBoxFrame(0, top, menu.width, bottom - top + 1);
    for (size_t row = top; row <= bottom; row++) {
        const char16_t end = row == top ? GLYPH_TOP_TEE : GLYPH_BOTTOM_TEE;
        WriteScreenGlyphs(divider, row, row > top && row < bottom ? GLYPH_VERTICAL : end, 1, TEXT_KEEP_COLORS);
    }
    DrawBoxDivider(divider, legend.top - 1, menu.width - divider);
    MarkWholeScreenDirty();
}
