#pragma once

#include "platform/uefi/types.h"

namespace board {

// Stores the defaults of every setting that is missing, as at the first start, and publishes the board's forms.
// Must run before the setup driver starts.
EFI_STATUS InstallSetupForms();

} // namespace board
