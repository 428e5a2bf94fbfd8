#pragma once

#include "platform/uefi/console.h"

namespace board {

// Offers the console's extended text input as key-code input, and sets NumLock as the settings ask.
EFI_STATUS InstallKeyCodeInput();

// Queues a key as if it had been typed.
void InjectKey(EFI_INPUT_KEY key);

// How many keys have been read from a real keyboard so far.
uint64_t CountTypedKeys();

} // namespace board
