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

std::vector<uint16_t> StoredWords(const std::u16string& name) {
    const Bytes bytes = StoredVariable(name).value_or(Bytes());
    std::vector<uint16_t> words;
    for (ByteReader reader(bytes); reader.Remaining() >= sizeof(uint16_t);)
        words.push_back(reader.U16());
    return words;
}

} // namespace host
