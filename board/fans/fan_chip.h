// The fan controller and the three headers behind it.
#pragma once

#include "platform/uefi/types.h"

namespace board {

// Installs the chip's access protocol, the header registers and the calibration, and reports the fans detected.
EFI_STATUS InstallFanHardware();

// The duty, 0 to 255, with which the chip drives that fan at a temperature in degrees Celsius.
uint8_t FanDuty(size_t fanIndex, int32_t temperature);

} // namespace board
