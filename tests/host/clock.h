// The injected clock. Time passes only in Stall, WaitForEvent, AdvanceClock and in fruitless polls (no key, an event
// that is not signalled, CpuPause). The time-stamp counter runs at 1 GHz of this time.
#pragma once

#include <chrono>
#include <functional>

#include "platform/uefi/types.h"

using namespace std::chrono_literals;

namespace host {

using Duration = std::chrono::microseconds;

// The time since the firmware started.
Duration Now();

// Fires the timers and scheduled actions on the way, each at its own time.
void AdvanceClock(Duration duration);

void After(Duration delay, std::function<void()> action);

// What a fruitless poll takes: 1 ms unless set. With 0 only the test moves the clock.
void SetPollCost(Duration cost);
// For a device double that was polled and had nothing.
void PollFoundNothing();

// The real-time clock starts at 2024-05-14 10:30:00 and runs with the injected clock.
void SetRealTimeClock(const EFI_TIME& time);

} // namespace host
