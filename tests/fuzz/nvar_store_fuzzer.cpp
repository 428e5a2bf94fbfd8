// The input is an image of the platform's store of default settings. It is searched directly, and then loaded as the
// standard and the manufacturing defaults of a running engine.

#include "core/variables/default_caches.h"
#include "core/variables/nvar_store.h"
#include "platform/protocols/engine_setup_variable.h"
#include "platform/protocols/setup_variable.h"
#include "tests/host/variables.h"
#include "tests/support/setup_engine.h"

namespace {

bool StartMachine() {
    host::StartFirmware();
    host::StartBoardAndDriver();
    return true;
}

void Search(std::span<const uint8_t> image) {
    const NVAR_STORE_CONTEXT store = InitNvarStore(image);
    for (const auto& [name, guid] : {std::pair{u"Setup", SETUP_VARIABLE_GUID},
                                     std::pair{ENGINE_SETUP_VARIABLE_NAME, ENGINE_SETUP_VARIABLE_GUID}}) {
        uint8_t data[64];
        size_t size = sizeof(data);
        NvarGetVariable(name, &guid, &size, data, store);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = StartMachine();
    (void)started;
    const std::span<const uint8_t> image(data, size);
    Search(image);
    for (const char16_t* store : {u"StdDefaults", u"MfgDefaults"})
        host::StoreVariable(store, DEFAULTS_VARIABLE_GUID, {data, data + size});
    InitializeDefaultValueCaches();
    return 0;
}
