#include "board/information/sensors.h"

#include "board/fans/fan_chip.h"
#include "platform/protocol.h"
#include "platform/protocols/fan_profile.h"
#include "platform/protocols/hardware_monitor.h"

namespace board {
namespace {

constexpr int32_t FULL_DUTY = 255;
constexpr int32_t TENTHS = 10;

// A random walk that is drawn back to its middle. It steps when it is read, so every run gives the same readings.
class Drift {
public:
    constexpr Drift(int32_t middle, int32_t largestStep) : m_middle(middle), m_step(largestStep), m_random(middle) {}

    int32_t Value() const { return m_middle + m_offset; }

    int32_t Next() {
        m_random = m_random * RANDOM_MULTIPLIER + RANDOM_INCREMENT;
        const auto step = static_cast<int32_t>((m_random >> 16) % (2 * m_step + 1)) - m_step;
        m_offset += step - m_offset / RETURN_READINGS;
        return Value();
    }

private:
    static constexpr uint32_t RANDOM_MULTIPLIER = 1664525;
    static constexpr uint32_t RANDOM_INCREMENT = 1013904223;
    static constexpr int32_t RETURN_READINGS = 24;

    int32_t m_middle;
    int32_t m_step;
    uint32_t m_random;
    int32_t m_offset = 0;
};

Drift gCpuTemperature(440, 14);
Drift gBoardTemperature(325, 1);
Drift gCoreVoltage(1232, 4);
Drift gRail3V3(3328, 2);
Drift gRail5V(5040, 3);
Drift gRail12V(12096, 6);

// At full duty.
Drift gFanSpeeds[FAN_COUNT] = {{2900, 12}, {1700, 8}, {1450, 8}};

int32_t FanSpeed(size_t fan) {
    return gFanSpeeds[fan].Next() * FanDuty(fan, gCpuTemperature.Value() / TENTHS) / FULL_DUTY;
}

int32_t EFIAPI ReadSensor(SENSOR_ID sensor) {
    // clang-format off
    switch (sensor) {
    case SENSOR_CPU_TEMPERATURE:   return gCpuTemperature.Next();
    case SENSOR_BOARD_TEMPERATURE: return gBoardTemperature.Next();
    case SENSOR_CORE_VOLTAGE:      return gCoreVoltage.Next();
    case SENSOR_RAIL_3V3:          return gRail3V3.Next();
    case SENSOR_RAIL_5V:           return gRail5V.Next();
    case SENSOR_RAIL_12V:          return gRail12V.Next();
    case SENSOR_CPU_FAN:           return FanSpeed(FanIndex(FAN_ID_CPU));
    case SENSOR_CHASSIS1_FAN:      return FanSpeed(FanIndex(FAN_ID_CHASSIS1));
    case SENSOR_CHASSIS2_FAN:      return FanSpeed(FanIndex(FAN_ID_CHASSIS2));
    default:                       return 0;
    }
    // clang-format on
}

// No two sensors share an id, so one routine serves all three kinds.
HW_MONITOR_PROTOCOL gMonitor = {ReadSensor, ReadSensor, ReadSensor};

} // namespace

EFI_STATUS InstallSensors() {
    return InstallProtocolOnNewHandle(&gMonitor);
}

} // namespace board
