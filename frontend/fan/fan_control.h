// The fans' curves: built from the board's settings, and applied to those settings and to the controller chip.
#pragma once

#include "platform/protocols/fan_profile.h"
#include "resources/strings/fans.h"

struct FAN_LIST_ENTRY {
    FAN_ID Id;
    EFI_STRING_ID Name;
};

inline constexpr std::array<FAN_LIST_ENTRY, FAN_COUNT> FANS = {{
    {FAN_ID_CPU, STRING_FAN_NAME_CPU},
    {FAN_ID_CHASSIS1, STRING_FAN_NAME_CHASSIS1},
    {FAN_ID_CHASSIS2, STRING_FAN_NAME_CHASSIS2},
}};

// Rebuilds every record from the working values and the calibration, and publishes them as FAN_PROFILE_PROTOCOL.
// Without the board's fan variables it changes nothing.
EFI_STATUS InitFanControl();

// The fan's record for the type that it is driven with.
const FAN_PROFILE_RECORD& CurrentFanRecord(uint32_t fanId);

// Switches a chassis header to PWM or DC, and makes the record of that type the fan's current one.
void SelectFanType(uint32_t fanId, uint32_t type);

// The chip follows at once; the settings last when the working values are saved. Only the manual mode uses `points`.
void ApplyFanSettings(uint32_t fanId, uint32_t mode, const FAN_CURVE& points, uint32_t type, bool fanStop);

// Puts the temperatures in order, five degrees apart where the chip needs a slope, and at most 75.
void ClampManualCurve(FAN_CURVE& curve, uint32_t firstTemperature);
