// The input is the opcodes of a forms package that a driver publishes while setup runs. Its formset is taken into the
// setup data, every condition and option list is evaluated, and the package list goes away again.

#include "forms/controls/conditions.h"
#include "forms/formsets/package_changes.h"
#include "forms/formsets/setup_tables.h"
#include "forms/ifr/options.h"
#include "tests/host/hii.h"
#include "tests/host/reports.h"
#include "tests/host/variables.h"
#include "tests/support/setup_engine.h"

namespace {

constexpr EFI_GUID PACKAGE_LIST_GUID = "3C0E5A77-1D42-4B9E-A6F3-70C25D8E9B14"_guid;

void Evaluate(SETUP_CONTROL_RECORD& control) {
    EvaluateControlCondition(control);
    OPTION_LIST options;
    GetOptionList(control, options);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        host::StartFirmware();
        host::StartBoardAndDriver();
        host::EnterEngineSetup();
        return true;
    }();
    static_cast<void>(started);

    const host::Bytes list = host::MakePackageList(PACKAGE_LIST_GUID, {data, size}, {{1, u"One"}, {2, u"Two"}});
    EFI_HII_HANDLE handle = host::PublishPackageList(list);
    ApplyPackageChanges();
    ForEachControlInUse(Evaluate);

    auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
    database->RemovePackageList(database, handle);
    ApplyPackageChanges();
    host::DebugLog().clear();
    host::VariableWrites().clear();
    return 0;
}
