// The input is stored as a boot option and as a hot key, and then listed, named and booted.

#include "core/boot/boot_launch.h"
#include "core/boot/boot_options.h"
#include "core/boot/device_names.h"
#include "core/boot/drive_location.h"
#include "tests/host/reports.h"
#include "tests/support/post_fixture.h"
#include "tests/support/setup_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (gST == nullptr) {
        host::StartFirmware();
        host::AddPartitionedDisk(5, 0, {}, 1);
        host::StartBoardAndDriver();
    }
    host::StoreGlobal(u"Boot0001", {data, data + size});
    host::StoreGlobal(u"Key0001", {data, data + size});
    EnumerateLoadOptions();
    RenameDriveBootOptions();
    if (const BOOT_OPTION_ENTRY* option = FindBootOption(1)) {
        DevicePathToOptionText(option->DevicePath());
        BootByOptionNumber(1);
    }
    host::DebugLog().clear();
    host::VariableWrites().clear();
    return 0;
}
