// The input is a key database. It is counted, and then stored as "db", and half of it as the factory's "dbDefault",
// before the engine works out where each database came from.

#include "core/board_hooks/secure_boot_state.h"
#include "platform/uefi/signature_list.h"
#include "tests/host/variables.h"
#include "tests/support/setup_engine.h"

namespace {

bool StartMachine() {
    host::StartFirmware();
    host::StartBoardAndDriver();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = StartMachine();
    (void)started;
    size_t count = 0;
    CountSignatureListEntries({data, size}, count);

    host::StoreVariable(u"db", EFI_IMAGE_SECURITY_DATABASE_GUID, {data, data + size});
    host::StoreVariable(u"dbDefault", EFI_GLOBAL_VARIABLE_GUID, {data, data + size / 2});
    UpdateSecureVarPresent();
    host::VariableWrites().clear();
    return 0;
}
