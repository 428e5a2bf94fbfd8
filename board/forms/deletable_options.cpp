#include "board/forms/deletable_options.h"

#include <string>

#include "board/forms/board_forms.h"
#include "board/forms/live_forms.h"
#include "platform/format.h"
#include "platform/uefi/device_path.h"

namespace board {
namespace {

constexpr uint16_t OPTION_COUNT = 16;
static_assert(BoardFormset::STRING_BOOT_OPTION15 == BoardFormset::STRING_BOOT_OPTION0 + OPTION_COUNT - 1);
static_assert(BoardFormset::STRING_DRIVER_OPTION15 == BoardFormset::STRING_DRIVER_OPTION0 + OPTION_COUNT - 1);

constexpr uint32_t HIDDEN_OPTION = 0x8;

std::optional<std::u16string> ReadDeletableOptionName(const char16_t* prefix, uint16_t optionNumber) {
    PoolBytes option;
    ReadVariable(FormatText(u"%s%04X", prefix, optionNumber).c_str(), EFI_GLOBAL_VARIABLE_GUID, option);
    ByteReader reader(option);
    const uint32_t attributes = reader.U32();
    reader.Skip(sizeof(uint16_t)); // the length of the device paths
    std::u16string name;
    while (const char16_t character = reader.U16())
        name += character;
    const bool isLegacy = reader.U8() == BBS_DEVICE_PATH;
    if (!reader.Ok() || isLegacy || (attributes & HIDDEN_OPTION) != 0)
        return std::nullopt;
    return name;
}

// Gives a bit for each option that is offered.
uint16_t NameDeletableOptions(const char16_t* prefix, EFI_STRING_ID firstName) {
    uint16_t mask = 0;
    for (uint16_t number = 0; number < OPTION_COUNT; ++number) {
        if (const auto name = ReadDeletableOptionName(prefix, number)) {
            SetFormText(firstName + number, *name);
            mask |= 1 << number;
        }
    }
    return mask;
}

uint16_t WithoutOption(uint16_t mask, uint16_t optionNumber) {
    return optionNumber < OPTION_COUNT ? mask & ~(1 << optionNumber) : mask;
}

} // namespace

void ListDeletableOptions() {
    StoreSetting(DeletableVariable{.BootMask = NameDeletableOptions(u"Boot", BoardFormset::STRING_BOOT_OPTION0),
                                   .DriverMask = NameDeletableOptions(u"Driver", BoardFormset::STRING_DRIVER_OPTION0)});
}

void ForgetDeletableBootOption(uint16_t optionNumber) {
    auto deletable = CurrentSetting<DeletableVariable>();
    deletable.BootMask = WithoutOption(deletable.BootMask, optionNumber);
    SetWorkingValue(deletable);
}

void ForgetDeletableDriverOption(uint16_t optionNumber) {
    auto deletable = CurrentSetting<DeletableVariable>();
    deletable.DriverMask = WithoutOption(deletable.DriverMask, optionNumber);
    SetWorkingValue(deletable);
}

} // namespace board
