#include "tests/support/fixed_sensors.h"

#include <map>

#include "platform/protocol.h"

namespace host {
namespace {

std::map<SENSOR_ID, int32_t> gFixedReadings;
HW_MONITOR_PROTOCOL gBoardMonitor;

template <SENSOR_READER HW_MONITOR_PROTOCOL::*READ>
int32_t EFIAPI ReadSensor(SENSOR_ID sensor) {
    return gFixedReadings.contains(sensor) ? gFixedReadings[sensor] : (gBoardMonitor.*READ)(sensor);
}

} // namespace

void FixSensor(SENSOR_ID sensor, int32_t reading) {
    using Monitor = HW_MONITOR_PROTOCOL;
    if (gFixedReadings.empty()) {
        gBoardMonitor = std::exchange(*LocateProtocol<Monitor>(),
                                      {ReadSensor<&Monitor::ReadTemperature>, ReadSensor<&Monitor::ReadVoltage>,
                                       ReadSensor<&Monitor::ReadFanSpeed>});
    }
    gFixedReadings[sensor] = reading;
}

} // namespace host
