#include "netupdate/net/events.h"

EFI_STATUS CreateNotifyEvent(uint32_t type, EFI_EVENT_NOTIFY notify, void* context, EventHandle& event) {
    EFI_EVENT created = nullptr;
    const EFI_STATUS status = gBS->CreateEvent(type | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, context, &created);
    event.reset(EFI_ERROR(status) ? nullptr : created);
    return status;
}

EFI_STATUS EventFlag::Create() {
    m_raised = false;
    return CreateNotifyEvent(EVT_TIMER, Raise, this, m_event);
}

EFI_STATUS EventFlag::StartTimer(uint32_t seconds) {
    const EFI_STATUS status = gBS->SetTimer(Event(), TimerRelative, seconds * TIMER_SECOND);
    m_raised = false;
    return status;
}

bool EventFlag::Take() {
    if (!m_raised)
        return false;
    m_raised = false;
    return true;
}

void EFIAPI EventFlag::Raise(EFI_EVENT, void* flag) {
    static_cast<EventFlag*>(flag)->m_raised = true;
}
