// The input is a downloaded archive, unpacked and copied to a USB drive.

#include "netupdate/net/download.h"
#include "tests/host/firmware.h"
#include "tests/host/reports.h"
#include "tests/host/storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (gST == nullptr) {
        host::StartFirmware();
        host::FileSystem::AddUsbStick();
    }
    const PoolPtr<HTTP_CONTEXT> context = MakePoolObject<HTTP_CONTEXT>();
    if (context->zipRom.Assign({data, size}) && UnzipDownload(*context) == EFI_SUCCESS)
        CopyFileToUSB(*context, true);
    host::DebugLog().clear();
    return 0;
}
