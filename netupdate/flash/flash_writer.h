// Writing an image that has been checked, and what follows a write.
#pragma once

#include <string>

#include "platform/bytes.h"
#include "platform/uefi/types.h"

// Writes the image with the installed flash protocol, which must have accepted it already, while the updater's page
// shows the progress. On failure `errorText` says why: EFI_UNSUPPORTED when the protocol refused, EFI_NOT_FOUND when
// there is none.
EFI_STATUS FlashImage(ByteSpan image, std::u16string& errorText);

// Says that the update succeeded and resets the machine, also when nobody closes the box.
[[noreturn]] void ResetAfterFlash();
