// Checking an update image and readying the driver that writes it.
#pragma once

#include "platform/bytes.h"
#include "platform/protocols/flash.h"

// The image is firmware, but the board does not take it.
inline constexpr EFI_STATUS FLASH_IMAGE_REFUSED = EFI_INCOMPATIBLE_VERSION;

// Starts the flash driver that the image carries, in place of the installed one. No code of the image runs before the
// installed protocol has accepted the image, and a failure leaves that protocol in place.
EFI_STATUS StartEmbeddedFlashDriver(ByteSpan image);

// `status` when the protocol accepts the image, else EFI_UNSUPPORTED.
EFI_STATUS ValidateFlashImage(ByteSpan image, EFI_STATUS status, FLASH_PROTOCOL& flash);

// Both of the above. On success the installed protocol is ready to write the image, and describes it.
EFI_STATUS PrepareFlashImage(ByteSpan image);
