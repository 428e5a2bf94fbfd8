// The board's sensors.
#pragma once

#include "platform/uefi/types.h"

enum SENSOR_ID : uint16_t {
    SENSOR_NONE = 0,
    SENSOR_CPU_TEMPERATURE = 2333,
    SENSOR_BOARD_TEMPERATURE = 2335,
    SENSOR_CPU_FAN = 2337,
    SENSOR_CHASSIS1_FAN = 2339,
    SENSOR_CHASSIS2_FAN = 2341,
    SENSOR_CORE_VOLTAGE = 2343,
    SENSOR_RAIL_3V3 = 2345,
    SENSOR_RAIL_5V = 2347,
    SENSOR_RAIL_12V = 2349,
};

using SENSOR_READER = int32_t(EFIAPI*)(SENSOR_ID sensor);

struct HW_MONITOR_PROTOCOL {
    static constexpr EFI_GUID GUID = "4F52A445-7682-45AB-CEB2-152E0C2DB4E6"_guid;

    SENSOR_READER ReadTemperature; // tenths of a degree Celsius
    SENSOR_READER ReadVoltage;     // millivolts
    SENSOR_READER ReadFanSpeed;    // revolutions per minute
};
