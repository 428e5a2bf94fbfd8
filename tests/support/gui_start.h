#pragma once

#include "platform/protocols/key_code_input.h"
#include "platform/uefi/graphics.h"

namespace host {

// Loads the board's pictures and fonts and opens an empty desktop of 1024 x 768. Returns the display.
EFI_GRAPHICS_OUTPUT_PROTOCOL& StartGui();

// The toolkit gets queued keys one to a turn.
void QueueKey(const KEY_CODE_RECORD& key);
bool HasWaitingKeys();

} // namespace host
