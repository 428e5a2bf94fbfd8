// Programs for LoadImage and StartImage. An image's bytes only name a function of the test; they can be put into a file
// system, into the PE32 section of a firmware file, or be handed to LoadImage as they are.
#pragma once

#include <functional>

#include "platform/uefi/image.h"
#include "tests/host/paths.h"

namespace host {

using ImageCode = std::function<EFI_STATUS(EFI_LOADED_IMAGE_PROTOCOL& image)>;

// With EFI_SECURITY_VIOLATION as `loadStatus` the image gets a handle but cannot be started; any other error fails the
// load.
Bytes MakeImage(ImageCode code, EFI_STATUS loadStatus = EFI_SUCCESS);

// Images that were loaded and have neither ended nor been unloaded.
size_t LoadedImageCount();

} // namespace host
