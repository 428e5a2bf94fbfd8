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

constexpr uint32_t HIDDEN_OPTION = 0x8;

std::optional<std::u16string> ReadDeletableOptionName(uint16_t optionNumber) {
    PoolBytes option;
    ReadVariable(FormatText(u"Boot%04X", optionNumber).c_str(), EFI_GLOBAL_VARIABLE_GUID, option);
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

} // namespace

void ListDeletableOptions() {
    DeletableVariable deletable{};
    for (uint16_t number = 0; number < OPTION_COUNT; ++number) {
        if (const auto name = ReadDeletableOptionName(number)) {
            SetFormText(BoardFormset::STRING_BOOT_OPTION0 + number, *name);
            deletable.Mask |= 1 << number;
        }
    }
    StoreSetting(deletable);
}

void ForgetDeletableOption(uint16_t optionNumber) {
    if (optionNumber >= OPTION_COUNT)
        return;
    auto deletable = CurrentSetting<DeletableVariable>();
    deletable.Mask &= ~(1 << optionNumber);
    CopyBytes(WorkingValue<DeletableVariable>(), AsBytes(deletable));
}

} // namespace board
