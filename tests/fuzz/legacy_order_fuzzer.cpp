// The input is stored as the legacy device order and as the list of disabled devices, and then listed, edited and
// booted.

#include "core/boot/boot_launch.h"
#include "core/boot/boot_menu.h"
#include "core/boot/legacy_order.h"
#include "core/variables/value_cache.h"
#include "tests/host/reports.h"
#include "tests/support/legacy_bios_double.h"
#include "tests/support/setup_engine.h"

namespace {

host::LegacyBiosDouble& StartMachine() {
    host::StartFirmware();
    // Stored once, for all inputs, so that the menu has a disk and a network entry whatever the
    // input does to the legacy order.
    host::StoreGlobal(u"Boot0001", host::MakeLoadOption(u"Disks", host::LegacyOptionPath(BBS_HARD_DISK)));
    host::StoreGlobal(u"Boot0002", host::MakeLoadOption(u"Network", host::LegacyOptionPath(BBS_EMBEDDED_NETWORK)));
    host::StartBoardAndDriver();
    return host::InstallLegacyBiosDouble();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static host::LegacyBiosDouble& bios = StartMachine();
    host::StoreVariable(LEGACY_DEV_ORDER_NAME, LEGACY_DEV_ORDER_GUID, {data, data + size});
    host::StoreVariable(u"DisabledDevs", BOOT_MANAGER_VARIABLE_GUID, {data, data + size});
    LoadCurrentValueCache();
    EnumerateLoadOptions();

    SelectLegacyOption(size % 2);
    PoolBytes order;
    // The last byte and half the size steer the edit, so they vary with the input; an empty input
    // uses 0 instead of reading before the data.
    UpdateBbsOrderEntry(size > 0 ? data[size - 1] : 0, size / 2, order);
    // The same buffer is source and result, which also exercises sorting in place.
    SortLegacyDevOrderByBootOrder(order, order);
    for (uint16_t entry = 0; entry < CountBootMenuEntries(); ++entry)
        IsBootMenuEntryDisabled(entry, DisabledBy::EditedOrder);
    GetBootOptionName(gBootOptions[0]);
    BootMenuEntry(1);
    BootByOptionNumber(1);

    // The machine lives on between inputs, so its records are emptied here or they would grow with
    // each run.
    bios.boots.clear();
    host::DebugLog().clear();
    host::VariableWrites().clear();
    return 0;
}
