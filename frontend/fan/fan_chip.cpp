#include "frontend/fan/fan_chip.h"

#include "frontend/fan/fan_units.h"
#include "platform/protocol.h"
#include "platform/protocols/fan_hardware.h"

namespace {

struct ChipPoint {
    uint8_t temperature;
    uint8_t duty;
};

// The registers of one fan.
class FanChannel {
public:
    FanChannel(FAN_CHIP_ACCESS_PROTOCOL& chip, size_t fanIndex) : m_chip(chip), m_fanIndex(fanIndex) {}

    uint8_t Read(FAN_CHIP_REGISTER which) const {
        uint8_t value = 0;
        m_chip.Read(which.Bank, which.OffsetFor(m_fanIndex), &value);
        return value;
    }

    // Takes the low byte of the value.
    void Write(FAN_CHIP_REGISTER which, int32_t value) const {
        m_chip.Write(which.Bank, which.OffsetFor(m_fanIndex), static_cast<uint8_t>(value));
    }

private:
    FAN_CHIP_ACCESS_PROTOCOL& m_chip;
    size_t m_fanIndex;
};

ChipPoint PointOf(const FAN_CURVE& curve, size_t index) {
    return {static_cast<uint8_t>(curve.Temperature[index]), static_cast<uint8_t>(curve.Duty[index])};
}

ChipPoint FullSpeedAt(const FAN_CURVE& curve, size_t index) {
    return {PointOf(curve, index).temperature, FAN_FULL_DUTY};
}

// In eighths of a duty step per degree, and not yet cut to a register's width.
int32_t Slope(ChipPoint from, ChipPoint to) {
    constexpr int32_t EIGHTHS = 8;
    const int32_t span = to.temperature - from.temperature;
    return span != 0 ? (to.duty - from.duty) * EIGHTHS / span : FAN_CHIP_MAX_SLOPE;
}

// Whatever the chip cannot follow becomes its steepest rise, which errs on the cool side.
int32_t LimitedSlope(ChipPoint from, ChipPoint to) {
    const int32_t slope = Slope(from, to);
    return to.temperature > from.temperature && slope >= 0 && slope < FAN_CHIP_MAX_SLOPE ? slope : FAN_CHIP_MAX_SLOPE;
}

void WriteRamp(const FanChannel& fan, ChipPoint start, uint8_t fullSpeedTemperature) {
    fan.Write(FAN_REGISTER_START_TEMPERATURE, start.temperature);
    fan.Write(FAN_REGISTER_FULL_TEMPERATURE, fullSpeedTemperature);
    fan.Write(FAN_REGISTER_START_DUTY, start.duty);
}

void WritePresetRamp(const FanChannel& fan, ChipPoint start, int32_t slope, uint8_t fullSpeedTemperature) {
    fan.Write(FAN_REGISTER_STOP_TEMPERATURE, FAN_CHIP_NEVER_STOP);
    WriteRamp(fan, start, fullSpeedTemperature);
    fan.Write(FAN_REGISTER_SLOPE, slope & FAN_CHIP_MAX_SLOPE);
    fan.Write(FAN_REGISTER_HYSTERESIS, 0);
}

void WriteBreakPoint(const FanChannel& fan, uint8_t temperature, int32_t slopeChange) {
    fan.Write(FAN_REGISTER_BREAK_TEMPERATURE, temperature);
    fan.Write(FAN_REGISTER_BREAK_OPTIONS, 0);
    fan.Write(FAN_REGISTER_SLOPE_CHANGE, slopeChange | FAN_CHIP_ENABLE);
}

void DisableLaterBreakPoints(const FanChannel& fan) {
    fan.Write(FAN_REGISTER_SECOND_SLOPE_CHANGE, 0);
    fan.Write(FAN_REGISTER_THIRD_SLOPE_CHANGE, 0);
}

// Turns automatic control on, and has the chip take the new values over.
void Latch(const FanChannel& fan) {
    fan.Write(FAN_REGISTER_CONTROL, fan.Read(FAN_REGISTER_CONTROL) | FAN_CHIP_ENABLE);
    fan.Write(FAN_REGISTER_LATCH, fan.Read(FAN_REGISTER_LATCH) | FAN_CHIP_ENABLE);
    fan.Write(FAN_REGISTER_LATCH, fan.Read(FAN_REGISTER_LATCH) & ~FAN_CHIP_ENABLE);
}

void ProgramFullSpeed(const FanChannel& fan) {
    fan.Write(FAN_REGISTER_STOP_TEMPERATURE, FAN_CHIP_NEVER_STOP);
    fan.Write(FAN_REGISTER_START_DUTY, FAN_FULL_DUTY);
    fan.Write(FAN_REGISTER_SLOPE_CHANGE, 0);
    DisableLaterBreakPoints(fan);
}

void ProgramTwoPointCurve(const FanChannel& fan, ChipPoint start, ChipPoint full) {
    WritePresetRamp(fan, start, Slope(start, full), full.temperature);
    fan.Write(FAN_REGISTER_SLOPE_CHANGE, 0);
    DisableLaterBreakPoints(fan);
    Latch(fan);
}

void ProgramThreePointCurve(const FanChannel& fan, ChipPoint start, ChipPoint middle, ChipPoint full) {
    const int32_t firstSlope = Slope(start, middle);
    fan.Write(FAN_REGISTER_SLOPE_CHANGE, 0);
    WritePresetRamp(fan, start, firstSlope, full.temperature);
    WriteBreakPoint(fan, middle.temperature, Slope(middle, full) - firstSlope);
    DisableLaterBreakPoints(fan);
    Latch(fan);
}

void ProgramManualCurve(const FanChannel& fan, ChipPoint lower, ChipPoint middle, ChipPoint upper) {
    int32_t firstSlope = LimitedSlope(lower, middle);
    int32_t secondSlope = LimitedSlope(middle, upper);
    // The chip's slope can only grow, so a curve that flattens becomes one straight line.
    if (firstSlope > secondSlope && upper.temperature > lower.temperature)
        firstSlope = secondSlope = LimitedSlope(lower, upper);

    fan.Write(FAN_REGISTER_SLOPE_CHANGE, 0);
    WriteRamp(fan, lower, upper.temperature);
    fan.Write(FAN_REGISTER_SLOPE, (fan.Read(FAN_REGISTER_SLOPE) & ~FAN_CHIP_MAX_SLOPE) | firstSlope);
    WriteBreakPoint(fan, middle.temperature, secondSlope - firstSlope);
    DisableLaterBreakPoints(fan);
    Latch(fan);
}

} // namespace

void ProgramFanMode(size_t fanIndex, const FAN_PROFILE_RECORD& record, uint32_t mode, bool fanStop) {
    auto* chip = LocateProtocol<FAN_CHIP_ACCESS_PROTOCOL>();
    const FAN_CURVE* curve = FanCurveOfMode(record, mode);
    if (chip == nullptr || curve == nullptr)
        return;

    const FanChannel fan(*chip, fanIndex);
    if (mode == FAN_MODE_FULL_SPEED) {
        ProgramFullSpeed(fan);
    } else if (mode == FAN_MODE_MANUAL) {
        const ChipPoint lower = PointOf(*curve, FAN_POINT_LOWER);
        ProgramManualCurve(fan, lower, PointOf(*curve, FAN_POINT_MIDDLE), PointOf(*curve, FAN_POINT_UPPER));
        const bool stops = fanStop && fanIndex != FanIndex(FAN_ID_CPU);
        fan.Write(FAN_REGISTER_STOP_TEMPERATURE, stops ? lower.temperature : FAN_CHIP_NEVER_STOP);
    } else if (record.Type == FAN_TYPE_DC) {
        ProgramThreePointCurve(fan, PointOf(*curve, 0), PointOf(*curve, 1), FullSpeedAt(*curve, 2));
    } else {
        ProgramTwoPointCurve(fan, PointOf(*curve, 0), FullSpeedAt(*curve, 1));
    }
}
