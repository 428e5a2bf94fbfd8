#include "platform/hob.h"

#include "platform/protocol.h"

namespace {

const EFI_HOB_GENERIC_HEADER* NextHob(const EFI_HOB_GENERIC_HEADER* hob) {
    if (hob->HobType == EFI_HOB_TYPE_END_OF_HOB_LIST || hob->HobLength < sizeof(*hob))
        return nullptr;
    return reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(reinterpret_cast<const uint8_t*>(hob) + hob->HobLength);
}

} // namespace

const EFI_HOB_GENERIC_HEADER* FindHob(uint16_t type, const EFI_HOB_GENERIC_HEADER* after) {
    const EFI_HOB_GENERIC_HEADER* hob =
        after != nullptr ? NextHob(after)
                         : static_cast<const EFI_HOB_GENERIC_HEADER*>(FindConfigurationTable(EFI_HOB_LIST_GUID));
    while (hob != nullptr && hob->HobType != type)
        hob = NextHob(hob);
    return hob;
}

uint32_t GetBootMode() {
    const auto* handOff = reinterpret_cast<const EFI_HOB_HANDOFF_INFO_TABLE*>(FindHob(EFI_HOB_TYPE_HANDOFF));
    return handOff != nullptr ? handOff->BootMode : BOOT_WITH_FULL_CONFIGURATION;
}
