#include "gui/view/box_blur.h"

#include <algorithm>
#include <vector>

namespace {

constexpr ptrdiff_t RADIUS = 10;
constexpr uint32_t WINDOW = 2 * RADIUS + 1;

// The three channels of a pixel, spread out far enough to be summed in one addition.
uint64_t Spread(uint32_t pixel) {
    return uint64_t{pixel & 0xFF0000} << 16 | uint64_t{pixel & 0xFF00} << 8 | (pixel & 0xFF);
}

uint32_t Average(uint64_t sums) {
    const auto channel = [sums](int shift) { return static_cast<uint16_t>(sums >> shift) / WINDOW; };
    return 0xFF000000 | channel(32) << 16 | channel(16) << 8 | channel(0);
}

// Blurs one row or column, which has as many pixels as `scratch` has room for.
void BlurLine(uint32_t* line, size_t stride, std::vector<uint64_t>& scratch) {
    for (size_t index = 0; index < scratch.size(); ++index) {
        scratch[index] = Spread(line[index * stride]);
    }
    const ptrdiff_t count = std::ssize(scratch);
    const auto at = [&](ptrdiff_t index) { return scratch[std::clamp<ptrdiff_t>(index, 0, count - 1)]; };

    uint64_t sums = 0;
    for (ptrdiff_t index = -RADIUS; index <= RADIUS; ++index) {
        sums += at(index);
    }
    for (ptrdiff_t index = 0; index < count; ++index) {
        line[index * stride] = Average(sums);
        sums = sums + at(index + RADIUS + 1) - at(index - RADIUS);
    }
}

} // namespace

void BoxBlur21(std::span<uint32_t> pixels, size_t width) {
    if (width == 0 || pixels.size() < width) {
        return;
    }
    const size_t height = pixels.size() / width;

    std::vector<uint64_t> scratch(width);
    for (size_t y = 0; y < height; ++y) {
        BlurLine(&pixels[y * width], 1, scratch);
    }
    scratch.resize(height);
    for (size_t x = 0; x < width; ++x) {
        BlurLine(&pixels[x], width, scratch);
    }
}
