#include "platform/controller_names.h"

#include "platform/device_paths.h"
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

EFI_HANDLE FindParentController(EFI_HANDLE child) {
    const PoolDevicePath path = DuplicateDevicePath(DevicePathFromHandle(child));
    while (path && DropLastDevicePathNode(path.get())) {
        const EFI_HANDLE handle = FindHandleOnPath(EFI_DEVICE_PATH_PROTOCOL::GUID, path.get());
        for (const auto& opener : GetHandleOpeners(handle, EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER)) {
            if (opener.ControllerHandle == child) {
                return handle;
            }
        }
    }
    return nullptr;
}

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
            if (names != nullptr &&
                !EFI_ERROR(names->GetControllerName(names, controller, child, source.language, &name)))
                return name;
        }
    }
    return nullptr;
}

const char16_t* GetDeviceName(EFI_HANDLE device) {
    const char16_t* name = GetControllerNameFromDriver(device);
    return name != nullptr ? name : GetControllerNameFromDriver(FindParentController(device), device);
}
