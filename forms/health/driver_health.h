#pragma once

// The driver-health view: a line for each driver that reports its health, and for each controller of the chosen one.

#include "platform/pool.h"
#include "platform/uefi/types.h"

struct SETUP_CONTROL_RECORD;

inline constexpr EFI_GUID DRIVER_HEALTH_CONTROLLER_COUNT_GUID = "58279C2D-FB19-466E-B42E-CD437016DC25"_guid;

// Null when there is no such driver.
PoolString GetDriverHealthDriverText(size_t driverIndex);

// Chooses a driver: lists its controllers and writes their number to "DrvHealthCtrlCnt".
EFI_STATUS UpdateDriverHealthControllerCount(size_t driverIndex);

// Reads the controller's status anew. Null when there is no such controller or its status cannot be read.
PoolString GetDriverHealthControllerText(size_t controllerIndex);

// Does what the controller's status calls for. If that is a configuration form, the control is pointed at its page.
void ProcessDriverHealthController(SETUP_CONTROL_RECORD& control, size_t controllerIndex);
