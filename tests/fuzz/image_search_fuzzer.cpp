// The input is searched as an update image for the code of its flash driver, and as a stream of sections.

#include "netupdate/flash/image_search.h"
#include "platform/protocols/flash.h"
#include "platform/uefi/firmware_volume.h"
#include "tests/host/firmware.h"
#include "tests/support/firmware_images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (gST == nullptr) {
        host::StartFirmware();
        host::InstallSectionDecoders();
    }
    const ByteSpan input(data, size);
    ImageSection found{};
    CImageSearch().FindSectionInImage(input, &FLASH_DRIVER_FILE_GUID, EFI_SECTION_PE32, found);
    CImageSearch().FindSectionInImage(input, nullptr, EFI_SECTION_PE32, found);
    return 0;
}
