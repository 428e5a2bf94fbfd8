// The reference board's update images. tools/image/update_image.py makes them.
#pragma once

#include "platform/protocols/flash.h"

namespace board {

// The texts need no terminator.
struct [[gnu::packed]] UPDATE_IMAGE_HEADER {
    FLASH_CAPSULE_HEADER Common;
    uint16_t Reserved;
    // Of all that follows it in the image. It finds damage; a real board would check a signature.
    uint32_t Crc32;
    char Model[32];
    char VersionHigh[2];
    char VersionLow[2];
    char BuildDate[12];
};
static_assert(sizeof(UPDATE_IMAGE_HEADER) == 84);

} // namespace board
