#pragma once

#include "platform/uefi/types.h"

namespace board {

enum PointerButton : uint8_t {
    POINTER_BUTTON_LEFT = 1,
    POINTER_BUTTON_RIGHT = 2,
    POINTER_BUTTON_MIDDLE = 4,
};

// What the hardware says, in screen pixels.
struct PointerInput {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t buttons = 0;
    int8_t wheel = 0; // steps; positive is up
};

struct PointerRange {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 1;
    int32_t height = 1;
};

// Installs the pointer-device protocol and the driver of the USB tablet that feeds it. The protocol is there with or
// without a tablet, so that setup can be used by keyboard alone.
EFI_STATUS InstallPointerDevice();

PointerRange GetPointerRange();

// Queues an input, so that no click is lost while setup is busy painting. May be called from a notification.
void ReportPointerInput(const PointerInput& input);

} // namespace board
