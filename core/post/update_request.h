// "EnterWyxUpdate", the request that the updater opens at the next start. The Internet update stores it before the
// reset that turns the network on, and an operating system may store one of its own. It is meant for one start, so
// it is acted on only when it can be cleared: one that the firmware will not let go of is left alone, and logged.
#pragma once

#include "platform/uefi/types.h"

// Stores the request so that it outlives the reset; the firmware may refuse, say for an authenticated variable.
EFI_STATUS StoreUpdateRequest();

// Clears it, as the updater does whenever it opens.
EFI_STATUS ClearUpdateRequest();

// Whether POST may act on a stored request. It is written again as it will be cleared, which also makes a request
// that no write could reach into one that the updater can clear.
bool CanActOnUpdateRequest();

// Clears a stored request for the updater that is about to open: true when there was one and it is cleared.
bool TakeUpdateRequest();
