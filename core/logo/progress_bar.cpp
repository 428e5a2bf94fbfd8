#include "core/logo/progress_bar.h"

#include "core/post/consoles.h"
#include "core/post/post_state.h"

PROGRESS_BAR_STATE gProgressBar;

namespace {

constexpr Pixel BACKGROUND{};
constexpr Pixel SILVER{0xC0, 0xC0, 0xC0, 0};
constexpr size_t FRAME_THICKNESS = 2;

void BltRectangle(const ScreenRect& area, Pixel color) {
    if (gQuietBootActive && gGraphicsOutput != nullptr) {
        gGraphicsOutput->Blt(gGraphicsOutput, &color, EfiBltVideoFill, 0, 0, area.x, area.y, area.width, area.height,
                             0);
    }
}

} // namespace

void StepProgressBar() {
    gProgressBar.position += gProgressBar.stepWidth;
    const auto [x, y, width, height] = gProgressBar.area;
    if (!gProgressBar.logoShown || gProgressBar.position > width) {
        return;
    }
    BltRectangle(gProgressBar.area, BACKGROUND);
    BltRectangle({x, y, gProgressBar.position, height}, SILVER);

    const size_t edge = std::min({FRAME_THICKNESS, width, height});
    BltRectangle({x, y, width, edge}, SILVER);
    BltRectangle({x, y + height - edge, width, edge}, SILVER);
    BltRectangle({x, y, edge, height}, SILVER);
    BltRectangle({x + width - edge, y, edge, height}, SILVER);
}
