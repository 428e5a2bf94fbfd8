// The input is read as the update server's index of firmware files.

#include "netupdate/net/update_index.h"
#include "tests/host/firmware.h"
#include "tests/host/reports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (gST == nullptr)
        host::StartFirmware();
    AnalyzeIdx({reinterpret_cast<const char*>(data), size});
    host::DebugLog().clear();
    return 0;
}
