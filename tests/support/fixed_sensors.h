#pragma once

#include "platform/protocols/hardware_monitor.h"

namespace host {

// Holds one sensor of the board's hardware monitor, which must be installed, at a reading. The others go on drifting.
void FixSensor(SENSOR_ID sensor, int32_t reading);

} // namespace host
