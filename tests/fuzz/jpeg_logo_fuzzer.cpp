#include "core/image/jpeg_decoder.h"
#include "tests/host/firmware.h"
#include "tests/host/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::StartFirmware();
    // A few bytes can claim a huge picture, and clearing it would take all the time.
    host::SetLargestAllocation(1 << 20);
    DecodedImage image;
    DecodeJpegImage({data, size}, image);
    return 0;
}
