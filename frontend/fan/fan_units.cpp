/*
 * Converts fan curves between duties, per cent and chart pixels by scaling in floating point and
 * rounding to whole numbers. Going to pixels and back passes through whole per cents both ways.
 */
#include "frontend/fan/fan_units.h"

#include <cmath>

namespace {

constexpr int32_t FULL_SCALE = 100; // both degrees and per cent

// Signed, because a Turbo point may lie below zero degrees.
float Scale(uint32_t value, int32_t numerator, int32_t denominator) {
    return static_cast<float>(static_cast<int32_t>(value)) * static_cast<float>(numerator) /
           static_cast<float>(denominator);
}

// The integer part of value + 0.5, which places the points where the curve editor expects them.
uint32_t Round(float value) {
    // The detour through a signed integer keeps a negative result, which a direct cast from float
    // to unsigned would leave undefined.
    return static_cast<uint32_t>(static_cast<int64_t>(std::trunc(value + 0.5f)));
}

} // namespace

uint32_t PercentToDuty(uint32_t percent) {
    // 50 per cent gives 127.5 and so 128, which DutyToPercent turns back into 50.
    return Round(Scale(percent, FAN_FULL_DUTY, FULL_SCALE));
}

uint32_t DutyToPercent(uint32_t duty) {
    return Round(Scale(duty, FULL_SCALE, FAN_FULL_DUTY));
}

FAN_CURVE CurveToPixels(const FAN_CURVE& curve, int32_t width, int32_t height) {
    FAN_CURVE pixels{};
    for (size_t point = 0; point < FAN_CURVE_POINTS; ++point) {
        const float rise = Scale(DutyToPercent(curve.Duty[point]), height, FULL_SCALE);
        pixels.Temperature[point] = Round(Scale(curve.Temperature[point], width, FULL_SCALE));
        // Pixels count downwards, so the rise is taken from the height. On a height of 246, duty
        // 128 is 50 per cent and lands at 123.
        pixels.Duty[point] = Round(static_cast<float>(height) - rise);
    }
    return pixels;
}

FAN_CURVE PixelsToCurve(const FAN_CURVE& pixels, int32_t width, int32_t height) {
    FAN_CURVE curve{};
    for (size_t point = 0; point < FAN_CURVE_POINTS; ++point) {
        const uint32_t rise = static_cast<uint32_t>(height) - pixels.Duty[point];
        curve.Temperature[point] = Round(Scale(pixels.Temperature[point], FULL_SCALE, width));
        curve.Duty[point] = PercentToDuty(Round(Scale(rise, FULL_SCALE, height)));
    }
    return curve;
}

FAN_PROFILE_RECORD RecordToPixels(FAN_PROFILE_RECORD record, int32_t width, int32_t height) {
    for (FAN_CURVE* curve : {&record.Standard, &record.Turbo, &record.Silent, &record.FullSpeed, &record.Manual})
        *curve = CurveToPixels(*curve, width, height);
    return record;
}
