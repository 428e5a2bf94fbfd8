// The texts that the forms show about the running system. Those whose provider is missing stay "N/A".
#pragma once

#include "platform/uefi/types.h"

namespace board {

// The firmware, the processor and the memory modules.
void ShowSystemInformation();

// Does nothing for a question that is not one of the monitor page's sensors.
void ShowSensorReading(EFI_QUESTION_ID question);

} // namespace board
