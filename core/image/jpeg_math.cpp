#include "core/image/jpeg_math.h"

#include <algorithm>
#include <array>

namespace {

constexpr int FRACTION_BITS = 14;

// 1 / (2 cos((2n + 1) pi / 2N)) for the butterflies of an N-point transform.
template <size_t N>
constexpr std::array<int64_t, N / 2> BUTTERFLY{};
template <>
constexpr std::array<int64_t, 1> BUTTERFLY<2>{11585};
template <>
constexpr std::array<int64_t, 2> BUTTERFLY<4>{8867, 21407};
template <>
constexpr std::array<int64_t, 4> BUTTERFLY<8>{8352, 9852, 14745, 41990};

constexpr int64_t INVERSE_SQRT_2 = BUTTERFLY<2>[0];

// Shifting alone would round every value down, and the bias adds up over both passes into visibly darker blocks.
constexpr int64_t ShiftRounded(int64_t value, int bits) {
    return (value + (int64_t{1} << (bits - 1))) >> bits;
}

constexpr int64_t Scale(int64_t value, int64_t factor) {
    return ShiftRounded(value * factor, FRACTION_BITS);
}

// Lee's factorisation: one half-size transform of the even coefficients, and one of the sums of neighbouring odd ones.
template <size_t N>
std::array<int64_t, N> InverseDct(const std::array<int64_t, N>& coefficients) {
    if constexpr (N == 1) {
        return coefficients;
    } else {
        std::array<int64_t, N / 2> even;
        std::array<int64_t, N / 2> odd;
        for (size_t k = 0; k < N / 2; ++k) {
            even[k] = coefficients[2 * k];
            odd[k] = coefficients[2 * k + 1] + (k > 0 ? coefficients[2 * k - 1] : 0);
        }
        even = InverseDct(even);
        odd = InverseDct(odd);

        std::array<int64_t, N> samples;
        for (size_t n = 0; n < N / 2; ++n) {
            const int64_t difference = Scale(odd[n], BUTTERFLY<N>[n]);
            samples[n] = even[n] + difference;
            samples[N - 1 - n] = even[n] - difference;
        }
        return samples;
    }
}

uint8_t ToChannel(int64_t fixedPoint) {
    return static_cast<uint8_t>(std::clamp<int64_t>(fixedPoint >> FRACTION_BITS, 0, UINT8_MAX));
}

} // namespace

void InverseDct8(int16_t* data, size_t stride) {
    std::array<int64_t, 8> values;
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = data[i * stride];
    }
    values[0] = Scale(values[0], INVERSE_SQRT_2);
    values = InverseDct(values);
    for (size_t i = 0; i < values.size(); ++i) {
        data[i * stride] = static_cast<int16_t>(ShiftRounded(values[i], 1));
    }
}

Pixel YCbCrToRgb(int16_t y, int16_t cb, int16_t cr) {
    // The weights of red and blue are close to multiples of their weights in green, which saves two multiplications.
    constexpr int64_t CB_IN_GREEN = 5638;
    constexpr int64_t CR_IN_GREEN = 11700;

    const int64_t luminance = y * (int64_t{1} << FRACTION_BITS);
    const int64_t blue = cb * CB_IN_GREEN;
    const int64_t red = cr * CR_IN_GREEN;
    return {.Blue = ToChannel(luminance + 5 * blue + (blue >> 3)),
            .Green = ToChannel(luminance - blue - red),
            .Red = ToChannel(luminance + 2 * red),
            .Reserved = 0};
}
