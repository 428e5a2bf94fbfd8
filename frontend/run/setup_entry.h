#pragma once

// The way from the bare desktop to the setup screens.

#include "platform/uefi/types.h"

// Makes an empty black page the current one.
void ShowBlankPage();

// Shows the advanced or the simple mode. The first call of a run starts the engine and builds both.
EFI_STATUS EnterSetupFirstTime();

// Shuts the engine down if EnterSetupFirstTime has started it.
void StopSetupEngine();
