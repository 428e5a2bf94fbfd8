/*
 * Hands the input unchanged to DecodePicture and checks no result.
 */
#include "gui/image/image_decoder.h"

#include "SkBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodePicture({data, size});
    return 0;
}
