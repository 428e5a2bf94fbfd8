// Events that close themselves, for clients that start a request and poll until it is done.
#pragma once

#include <memory>

#include "platform/uefi/services.h"

struct EventCloser {
    void operator()(EFI_EVENT event) const { gBS->CloseEvent(event); }
};

using EventHandle = std::unique_ptr<void, EventCloser>;

// An event that runs `notify` at callback priority; `type` is 0 or EVT_TIMER.
EFI_STATUS CreateNotifyEvent(uint32_t type, EFI_EVENT_NOTIFY notify, void* context, EventHandle& event);

// A flag that is raised by an event: that of a completion token, or a timer.
class EventFlag {
public:
    EventFlag() = default;
    EventFlag(const EventFlag&) = delete;

    EFI_STATUS Create();
    EFI_EVENT Event() const { return m_event.get(); }

    // Lowers the flag and has it raised after that many seconds.
    EFI_STATUS StartTimer(uint32_t seconds);

    // Whether the flag was raised; it is lowered again.
    bool Take();

private:
    static void EFIAPI Raise(EFI_EVENT, void* flag);

    EventHandle m_event;
    volatile bool m_raised = false;
};
