#include "tests/support/boot_order.h"

#include "core/boot/boot_options.h"
#include "tests/host/variables.h"
#include "tests/support/setup_engine.h"

namespace host {

void StoreBootOptions(const std::vector<std::u16string>& names, const std::vector<uint16_t>& hidden) {
    Bytes order;
    for (uint8_t number = 0; number < names.size(); ++number) {
        const bool isHidden = std::find(hidden.begin(), hidden.end(), number) != hidden.end();
        StoreLoadOption(MakeOptionVariableName(u"Boot", number).data(), names[number],
                        LOAD_OPTION_ACTIVE | (isHidden ? LOAD_OPTION_HIDDEN : 0));
        order.insert(order.end(), {number, 0});
    }
    StoreVariable(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, order);
}

} // namespace host
