#pragma once

#include "platform/uefi/types.h"

namespace board {

// How the launcher gives the machine to the board driver, once every driver of the volume has started.
struct HAND_OVER_PROTOCOL {
    static constexpr EFI_GUID GUID = "4F0C8A2D-91E6-47B3-A5D8-3B7E16C2904F"_guid;

    // Returns only when the setup driver is missing.
    void(EFIAPI* HandOver)();
};

} // namespace board
