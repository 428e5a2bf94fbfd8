// The board's settings as a whole.
#pragma once

#include "platform/protocols/setup_services.h"

namespace board {

// Stores the defaults of each variable that is missing or that a build with other forms left with another size.
void CreateMissingSettings();

// Turns the working values into the bytes of a profile file and back. A file that is damaged, or that was written with
// other forms, changes nothing.
EFI_STATUS EFIAPI SerializeProfile(PROFILE_SERIALIZER_MODE mode, size_t* size, void** buffer);

} // namespace board
