#include "core/boot/device_repair.h"

#include "platform/controller_names.h"
#include "platform/device_paths.h"
#include "platform/protocol.h"
#include "platform/uefi/driver_model.h"
#include "platform/uefi/hii.h"

namespace {

// Follows the open records from agent to agent. They may form a cycle, so each handle is visited once.
bool IsControllerChildOf(EFI_HANDLE start, EFI_HANDLE target) {
    PoolArray<EFI_HANDLE> handles;
    std::ignore = handles.Append(start);
    for (size_t next = 0; next < handles.size(); ++next) {
        for (const auto& opener :
             GetHandleOpeners(handles[next], EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER)) {
            if (opener.AgentHandle == target || opener.ControllerHandle == target) {
                return true;
            }
            if (std::find(handles.begin(), handles.end(), opener.AgentHandle) == handles.end()) {
                std::ignore = handles.Append(opener.AgentHandle);
            }
        }
    }
    return false;
}

bool IsHealthDriverControlled(EFI_HANDLE controller) {
    const PoolArray<EFI_HANDLE> drivers = LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>();
    return std::any_of(drivers.begin(), drivers.end(),
                       [controller](EFI_HANDLE driver) { return IsControllerChildOf(driver, controller); });
}

} // namespace

EFI_STATUS RepairBootDeviceHealth(const EFI_DEVICE_PATH_PROTOCOL* path) {
    const EFI_HANDLE device = FindHandleOnPath(EFI_DEVICE_PATH_PROTOCOL::GUID, path);
    if (device == nullptr) {
        return EFI_NOT_FOUND;
    }
    auto* health = HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(device);
    if (!IsHealthDriverControlled(device) || health == nullptr) {
        return EFI_UNSUPPORTED;
    }
    const auto currentStatus = [&] {
        EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusFailed;
        health->GetHealthStatus(health, device, nullptr, &status, nullptr, nullptr);
        return status;
    };
    const EFI_DRIVER_HEALTH_STATUS before = currentStatus();
    // A repair may want to show a form.
    if (!IsProtocolInstalled(EFI_FORM_BROWSER2_PROTOCOL::GUID)) {
        return EFI_NOT_FOUND;
    }
    if (before == EfiDriverHealthStatusRepairRequired && EFI_ERROR(health->Repair(health, device, nullptr, nullptr))) {
        return EFI_UNSUPPORTED;
    }
    return currentStatus() == EfiDriverHealthStatusHealthy ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
