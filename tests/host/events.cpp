// Events, timers and task priorities.

#include <deque>
#include <list>

#include "tests/host/clock.h"
#include "tests/host/firmware.h"
#include "tests/host/internal.h"

namespace host {
namespace {

// Larger than any real deadline, so an unset timer needs no special case in comparisons.
constexpr uint64_t NEVER = UINT64_MAX;

struct Event {
    uint32_t type;
    EFI_TPL tpl;
    EFI_EVENT_NOTIFY notify;
    void* context;
    std::optional<EFI_GUID> group;
    // Handles are never reused, so that a stale one cannot hit a newer event.
    uintptr_t id = 0;
    bool signalled = false;
    uint64_t deadline = NEVER;
    uint64_t period = 0;
};

// A list, since gPending holds pointers to its elements and new events must not move them.
std::list<Event> gEvents;
// In order of arrival, each event at most once: signals that come before its notification has run
// are merged.
std::deque<Event*> gPending;
std::vector<std::pair<EFI_GUID, std::function<void()>>> gGroupObservers;
uintptr_t gNextId = 0xE0000;
EFI_TPL gTpl = TPL_APPLICATION;
FailureCountdown gFailure;

Event* Find(EFI_EVENT handle) {
    const auto event = std::find_if(gEvents.begin(), gEvents.end(), [&](const Event& candidate) {
        return candidate.id == reinterpret_cast<uintptr_t>(handle);
    });
    return event != gEvents.end() ? &*event : nullptr;
}

void QueueNotification(Event& event) {
    if (std::find(gPending.begin(), gPending.end(), &event) == gPending.end())
        gPending.push_back(&event);
}

// Runs what is pending above the current priority, highest first and otherwise in order of
// arrival, as max_element returns the first of equals. At TPL_CALLBACK (8) an event of TPL_NOTIFY
// (16) runs at once, while one of TPL_CALLBACK waits for the priority to drop.
void RunPendingNotifications() {
    for (;;) {
        const auto next =
            std::max_element(gPending.begin(), gPending.end(), [](Event* a, Event* b) { return a->tpl < b->tpl; });
        if (next == gPending.end() || (*next)->tpl <= gTpl)
            return;
        Event& event = **next;
        // Removed and reset before the call, so that the function may signal its event again or
        // close it.
        gPending.erase(next);
        if ((event.type & EVT_NOTIFY_SIGNAL) != 0)
            event.signalled = false;
        const EFI_TPL interrupted = std::exchange(gTpl, event.tpl);
        event.notify(reinterpret_cast<EFI_EVENT>(event.id), event.context);
        // The event may be gone by now, so only the saved priority is used.
        gTpl = interrupted;
    }
}

// Only marks and queues. Callers run the notifications after their loop over gEvents, because a
// notification may close events and so break the loop.
void MarkSignalled(Event& event) {
    event.signalled = true;
    if ((event.type & EVT_NOTIFY_SIGNAL) != 0)
        QueueNotification(event);
}

EFI_TPL EFIAPI RaiseTpl(EFI_TPL tpl) {
    if (tpl < gTpl)
        Fatal("RaiseTPL to a lower priority");
    return std::exchange(gTpl, tpl);
}

void EFIAPI RestoreTpl(EFI_TPL tpl) {
    // Lowered first, so that the notifications held back until now can run.
    gTpl = tpl;
    RunPendingNotifications();
}

EFI_STATUS EFIAPI CreateEventEx(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context,
                                const EFI_GUID* group, EFI_EVENT* handle) {
    // Events without a notification may have any function and priority; the others need a priority
    // strictly between application and high level.
    const bool notifies = (type & (EVT_NOTIFY_SIGNAL | EVT_NOTIFY_WAIT)) != 0;
    if (notifies && (notify == nullptr || tpl <= TPL_APPLICATION || tpl >= TPL_HIGH_LEVEL))
        return EFI_INVALID_PARAMETER;
    // Refused arguments return earlier and do not reach the countdown.
    if (gFailure.FailsNow())
        return EFI_OUT_OF_RESOURCES;
    gEvents.push_back({type, tpl, notify, context, group != nullptr ? std::optional(*group) : std::nullopt, ++gNextId});
    *handle = reinterpret_cast<EFI_EVENT>(gNextId);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI CreateEvent(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* handle) {
    return CreateEventEx(type, tpl, notify, context, nullptr, handle);
}

EFI_STATUS EFIAPI CloseEvent(EFI_EVENT handle) {
    Event* event = Find(handle);
    // A null handle is an ordinary error; any other unknown one is fatal.
    if (event == nullptr && handle != nullptr)
        Fatal("CloseEvent of an event that is not open");
    if (event == nullptr)
        return EFI_INVALID_PARAMETER;
    // Otherwise the queue would keep a pointer to a destroyed event.
    std::erase(gPending, event);
    gEvents.remove_if([&](const Event& candidate) { return &candidate == event; });
    return EFI_SUCCESS;
}

// The identifier is a copy, as an observer may close the event that holds it.
void SignalGroup(const EFI_GUID group) {
    for (Event& member : gEvents) {
        if (member.group == group)
            MarkSignalled(member);
    }
    for (const auto& [guid, observer] : gGroupObservers) {
        if (guid == group)
            observer();
    }
}

EFI_STATUS EFIAPI SignalEvent(EFI_EVENT handle) {
    Event* event = Find(handle);
    if (event == nullptr)
        return EFI_INVALID_PARAMETER;
    if (event->group)
        SignalGroup(*event->group);
    else
        MarkSignalled(*event);
    RunPendingNotifications();
    return EFI_SUCCESS;
}

EFI_STATUS TakeSignal(EFI_EVENT handle) {
    Event* event = Find(handle);
    if (event == nullptr || (event->type & EVT_NOTIFY_SIGNAL) != 0)
        return EFI_INVALID_PARAMETER;
    // Checking such an event gives its function the chance to signal it first.
    if (!event->signalled && (event->type & EVT_NOTIFY_WAIT) != 0) {
        QueueNotification(*event);
        RunPendingNotifications();
    }
    // The signal is used up: the next check needs a new one.
    return std::exchange(event->signalled, false) ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS EFIAPI CheckEvent(EFI_EVENT handle) {
    // Taken before the clock moves, so a signal that arrives during the poll is left for the next
    // check.
    const EFI_STATUS status = TakeSignal(handle);
    if (status == EFI_NOT_READY)
        PollFoundNothing();
    return status;
}

EFI_STATUS EFIAPI WaitForEvent(size_t count, EFI_EVENT* events, size_t* index) {
    if (gTpl != TPL_APPLICATION)
        return EFI_UNSUPPORTED;
    for (;; AdvanceClock(1ms)) {
        // The lowest signalled index wins. An event that cannot be waited for ends the wait too,
        // and the index names it.
        for (*index = 0; *index < count; ++*index) {
            if (const EFI_STATUS status = TakeSignal(events[*index]); status != EFI_NOT_READY)
                return status;
        }
    }
}

EFI_STATUS EFIAPI SetTimer(EFI_EVENT handle, EFI_TIMER_DELAY kind, uint64_t triggerTime) {
    constexpr uint64_t UNITS_PER_MICROSECOND = 10;
    constexpr uint64_t SHORTEST_PERIOD = 1000;
    Event* event = Find(handle);
    if (event == nullptr || (event->type & EVT_TIMER) == 0)
        return EFI_INVALID_PARAMETER;
    // Trigger times count in units of 100 ns: 100000 becomes 10000 microseconds, or 10 ms.
    const uint64_t delay = triggerTime / UNITS_PER_MICROSECOND;
    // The minimum also keeps a periodic timer's period from being 0, which marks a single shot.
    event->period = kind == TimerPeriodic ? std::max(delay, SHORTEST_PERIOD) : 0;
    event->deadline = kind == TimerCancel ? NEVER : Now().count() + std::max(delay, event->period);
    return EFI_SUCCESS;
}

} // namespace

void AddEventServices(EFI_BOOT_SERVICES& services) {
    services.RaiseTPL = RaiseTpl;
    services.RestoreTPL = RestoreTpl;
    services.CreateEvent = CreateEvent;
    services.CreateEventEx = CreateEventEx;
    services.CloseEvent = CloseEvent;
    services.SignalEvent = SignalEvent;
    services.CheckEvent = CheckEvent;
    services.WaitForEvent = WaitForEvent;
    services.SetTimer = SetTimer;
}

uint64_t NextTimerDeadline() {
    uint64_t deadline = NEVER;
    for (const Event& event : gEvents)
        deadline = std::min(deadline, event.deadline);
    return deadline;
}

void SignalExpiredTimers() {
    for (Event& event : gEvents) {
        if (event.deadline > static_cast<uint64_t>(Now().count()))
            continue;
        // Counted from the old deadline rather than from now, so that the period does not drift.
        event.deadline = event.period != 0 ? event.deadline + event.period : NEVER;
        MarkSignalled(event);
    }
    RunPendingNotifications();
}

size_t OpenEventCount() {
    return gEvents.size();
}

EFI_TPL CurrentTpl() {
    return gTpl;
}

void FailEventCreation(size_t nth) {
    gFailure.Arm(nth);
}

// Observers are called inside SignalGroup, whatever the current priority, and do not count as open
// events.
void OnEventGroup(const EFI_GUID& group, std::function<void()> observer) {
    gGroupObservers.emplace_back(group, std::move(observer));
}

} // namespace host
