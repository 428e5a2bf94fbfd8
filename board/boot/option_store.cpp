/*
 * Edits the boot options through the global variables themselves and keeps no copy between calls.
 * Each boot option is a numbered variable, and BootOrder lists the numbers. An option is written
 * before it enters the order and leaves the order before it is deleted, so a stop between the two
 * writes does not leave the order naming an option that is not there.
 */
#include "board/boot/option_store.h"

#include "platform/text.h"
#include "platform/variables.h"

namespace board {
namespace {

constexpr char16_t BOOT_ORDER[] = u"BootOrder";
constexpr size_t KEY_OPTION_TARGET_OFFSET = 8;

PoolBytes ReadGlobal(const char16_t* name) {
    PoolBytes value;
    ReadVariable(name, EFI_GLOBAL_VARIABLE_GUID, value);
    return value;
}

// Collected first, because a deletion would upset the walk.
std::vector<uint16_t> ListNumberedVariables(std::u16string_view prefix) {
    constexpr size_t DIGITS = 4;
    std::vector<uint16_t> numbers;
    for (VariableNames variable; variable.Next();) {
        const std::u16string_view name = variable.Name();
        // The length test drops BootOrder, and the hex parse below drops BootNext, whose last four
        // letters are not a number.
        if (variable.Guid() != EFI_GLOBAL_VARIABLE_GUID || name.size() != prefix.size() + DIGITS ||
            !name.starts_with(prefix))
            continue;
        if (const auto number = ParseUnsigned(name.substr(prefix.size()), 16))
            numbers.push_back(static_cast<uint16_t>(*number));
    }
    return numbers;
}

std::vector<uint16_t> BootOrderWithout(uint16_t unwanted) {
    const PoolBytes stored = ReadGlobal(BOOT_ORDER);
    std::vector<uint16_t> order;
    for (ByteReader reader(stored); reader.Remaining() >= sizeof(uint16_t);)
        order.push_back(reader.U16());
    std::erase(order, unwanted);
    return order;
}

void WriteBootOrder(const std::vector<uint16_t>& order) {
    WriteVariable(BOOT_ORDER, EFI_GLOBAL_VARIABLE_GUID, VARIABLE_STORED_RUNTIME, BytesOfElements(order));
}

} // namespace

std::vector<StoredOption> ReadBootOptions() {
    std::vector<StoredOption> options;
    for (const uint16_t number : ListNumberedVariables(u"Boot")) {
        const PoolBytes value = ReadGlobal(MakeOptionVariableName(u"Boot", number).data());
        // The path list is copied, because value is released at the end of each round.
        if (const auto option = ViewLoadOption(value))
            options.push_back({number, option->attributes, {option->filePathList.begin(), option->filePathList.end()}});
    }
    return options;
}

void AddBootOption(std::u16string_view description, ByteSpan filePathList) {
    uint16_t number = 0;
    while (VariableExists(MakeOptionVariableName(u"Boot", number).data(), EFI_GLOBAL_VARIABLE_GUID))
        ++number;

    Bytes value;
    Append(value, AsBytes(LOAD_OPTION_ACTIVE));
    Append(value, AsBytes(static_cast<uint16_t>(filePathList.size())));
    Append(value, BytesOfElements(description));
    Append(value, AsBytes(u'\0'));
    Append(value, filePathList);
    if (EFI_ERROR(WriteVariable(MakeOptionVariableName(u"Boot", number).data(), EFI_GLOBAL_VARIABLE_GUID,
                                VARIABLE_STORED_RUNTIME, value)))
        return;
    // The free number may still be listed from an option that is gone. With the order 0, 1, 2 and
    // no Boot0001, the new option becomes 1 and the order 0, 2, 1.
    std::vector<uint16_t> order = BootOrderWithout(number);
    order.push_back(number);
    WriteBootOrder(order);
}

void RemoveBootOption(uint16_t number) {
    WriteBootOrder(BootOrderWithout(number));
    DeleteVariable(MakeOptionVariableName(u"Boot", number).data(), EFI_GLOBAL_VARIABLE_GUID);
    for (const uint16_t key : ListNumberedVariables(u"Key")) {
        const OptionVariableName name = MakeOptionVariableName(u"Key", key);
        // A value too short to hold the number equals no option and is left alone.
        if (ReadAt<uint16_t>(ReadGlobal(name.data()), KEY_OPTION_TARGET_OFFSET) == number)
            DeleteVariable(name.data(), EFI_GLOBAL_VARIABLE_GUID);
    }
}

} // namespace board
