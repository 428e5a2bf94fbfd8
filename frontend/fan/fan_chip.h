// Reduces a fan's curve to what the controller chip works with: a start point, a slope, a point at which the slope
// changes, and the temperatures for full speed and for standing still.
#pragma once

#include "platform/protocols/fan_profile.h"

// Does nothing on a board without FAN_CHIP_ACCESS_PROTOCOL.
void ProgramFanMode(size_t fanIndex, const FAN_PROFILE_RECORD& record, uint32_t mode, bool fanStop);
