#include "core/image/image_scaling.h"

namespace {

// Positions are 8.8 fixed point.
constexpr int ONE = 256;

// Two neighbouring source rows or columns, and how far a sample lies towards the second.
struct Sample {
    size_t first;
    size_t second;
    int fraction;
};

Sample SampleAt(size_t position, size_t sourceSize) {
    const size_t first = position / ONE;
    return {first, std::min(first + 1, sourceSize - 1), static_cast<int>(position % ONE)};
}

constexpr int Blend(int first, int second, int fraction) {
    return first * ONE + fraction * (second - first);
}

} // namespace

void ScaleImageBilinear(const DecodedImage& source, DecodedImage& destination) {
    if (source.pixels.empty() || destination.pixels.empty()) {
        return;
    }
    const size_t stepX = size_t{source.width} * ONE / destination.width;
    const size_t stepY = size_t{source.height} * ONE / destination.height;
    Pixel* output = destination.pixels.data();
    for (size_t row = 0; row < destination.height; ++row) {
        const Sample y = SampleAt(row * stepY, source.height);
        const Pixel* above = &source.pixels[y.first * source.width];
        const Pixel* below = &source.pixels[y.second * source.width];
        for (size_t column = 0; column < destination.width; ++column, ++output) {
            const Sample x = SampleAt(column * stepX, source.width);
            for (const auto channel : {&Pixel::Blue, &Pixel::Green, &Pixel::Red}) {
                const int top = Blend(above[x.first].*channel, above[x.second].*channel, x.fraction);
                const int bottom = Blend(below[x.first].*channel, below[x.second].*channel, x.fraction);
                output->*channel = static_cast<uint8_t>(Blend(top, bottom, y.fraction) / (ONE * ONE));
            }
        }
    }
}
