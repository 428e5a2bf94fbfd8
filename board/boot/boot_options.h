// What a board's boot-device selection does before the setup driver boots.
#pragma once

namespace board {

// Connects every device, gives each loader that was found a boot option and removes the board's options for those that
// are gone. Options that an operating system or the user made are left alone.
void RefreshBootOptions();

} // namespace board
