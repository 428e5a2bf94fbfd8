#pragma once

#include <cstdint>

#include "platform/uefi/services.h"

// Runs every protocol notification registered for the GUID, by installing it on a new handle and removing it again.
EFI_STATUS SignalEventByProtocolInstall(const EFI_GUID& protocol);

// Creates and arms a timer; without a notify function it can only be checked or waited for. The time is in units of
// 100 ns. On failure `event` is null.
EFI_STATUS CreateTimerEvent(EFI_EVENT& event, EFI_EVENT_NOTIFY notify, void* context, EFI_TIMER_DELAY type,
                            uint64_t triggerTime, EFI_TPL priority);
void CloseEventAndClear(EFI_EVENT& event);

// Drops to application priority for its lifetime, so that notifications run, and then returns to the caller's.
class ScopedApplicationPriority {
public:
    ScopedApplicationPriority() : m_before(gBS->RaiseTPL(TPL_HIGH_LEVEL)) { gBS->RestoreTPL(TPL_APPLICATION); }
    ~ScopedApplicationPriority() { gBS->RaiseTPL(m_before); }
    ScopedApplicationPriority(const ScopedApplicationPriority&) = delete;
    ScopedApplicationPriority& operator=(const ScopedApplicationPriority&) = delete;

private:
    EFI_TPL m_before;
};
