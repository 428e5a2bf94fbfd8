/*
 * Decodes the input as a BMP and, if that succeeds, scales the picture into a 13 by 7 target.
 */
#include "core/image/bmp_decoder.h"
#include "core/image/image_scaling.h"
#include "tests/host/firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::StartFirmware();
    DecodedImage image;
    DecodedImage scaled;
    if (!EFI_ERROR(DecodeBmpImage({data, size}, image)) && !EFI_ERROR(scaled.Allocate(13, 7)))
        ScaleImageBilinear(image, scaled);
    return 0;
}
