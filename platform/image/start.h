// The start and the end of a firmware image.
#pragma once

#include "platform/uefi/services.h"

// Each image defines this. The system table is bound and the global objects are constructed when it is called.
EFI_STATUS ImageMain();

// For a broken promise of the program itself, or memory running out where nobody can be told. Logs why and stops.
[[noreturn]] void Halt(const char* reason);
