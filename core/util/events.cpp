#include "core/util/events.h"

#include <utility>

EFI_STATUS SignalEventByProtocolInstall(const EFI_GUID& protocol) {
    EFI_HANDLE handle = nullptr;
    if (!EFI_ERROR(gBS->InstallProtocolInterface(&handle, &protocol, EFI_NATIVE_INTERFACE, nullptr)))
        gBS->UninstallProtocolInterface(handle, &protocol, nullptr);
    return EFI_SUCCESS;
}

EFI_STATUS CreateTimerEvent(EFI_EVENT& event, EFI_EVENT_NOTIFY notify, void* context, EFI_TIMER_DELAY type,
                            uint64_t triggerTime, EFI_TPL priority) {
    event = nullptr;
    const uint32_t kind = notify != nullptr ? EVT_TIMER | EVT_NOTIFY_SIGNAL : EVT_TIMER;
    EFI_STATUS status = gBS->CreateEvent(kind, priority, notify, context, &event);
    if (!EFI_ERROR(status))
        status = gBS->SetTimer(event, type, triggerTime);
    if (EFI_ERROR(status))
        CloseEventAndClear(event);
    return status;
}

void CloseEventAndClear(EFI_EVENT& event) {
    if (event != nullptr)
        gBS->CloseEvent(std::exchange(event, nullptr));
}
