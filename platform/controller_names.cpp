#include "platform/controller_names.h"

#include "platform/protocol.h"
#include "platform/uefi/driver_model.h"

namespace {

// The first version of the protocol has the same members, and three-letter language codes.
constexpr EFI_GUID COMPONENT_NAME_GUID = "107A772C-D5E1-11D4-9A46-0090273FC14D"_guid;

struct NameSource {
    EFI_GUID protocol;
    const char* language;
};

constexpr NameSource NAME_SOURCES[] = {
    {EFI_COMPONENT_NAME2_PROTOCOL::GUID, "en-US"},
    {EFI_COMPONENT_NAME2_PROTOCOL::GUID, "en"},
    {COMPONENT_NAME_GUID, "eng"},
};

} // namespace

PoolArray<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> GetHandleOpeners(EFI_HANDLE handle, uint32_t attributes) {
    PoolArray<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> openers;
    for (const EFI_GUID* protocol : GetProtocolsOnHandle(handle)) {
        for (const auto& opener : GetProtocolOpeners(handle, *protocol)) {
            if ((opener.Attributes & attributes) != 0 && !openers.Append(opener))
                return openers;
        }
    }
    return openers;
}

const char16_t* GetControllerNameFromDriver(EFI_HANDLE controller, EFI_HANDLE child) {
    for (const auto& opener : GetHandleOpeners(controller, EFI_OPEN_PROTOCOL_BY_DRIVER)) {
        for (const NameSource& source : NAME_SOURCES) {
            auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(opener.AgentHandle, source.protocol);
            const char16_t* name = nullptr;
            if (names != nullptr && !EFI_ERROR(names->GetControllerName(names, controller, child, source.language, &name)))
                return name;
        }
    }
    return nullptr;
}
