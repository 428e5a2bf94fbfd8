// The drives that the machine could boot from.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/device_path.h"

namespace board {

struct Drive {
    EFI_HANDLE handle;
    const EFI_DEVICE_PATH_PROTOCOL* path;
    std::u16string model;
    bool optical;
    bool removable; // a USB stick too, whatever it says of itself
};

// The whole drives that hold a medium, the fixed ones first.
std::vector<Drive> ListDrives();

} // namespace board
