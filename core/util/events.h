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
