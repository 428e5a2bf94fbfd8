/*
 * Simulates time as a count of microseconds that moves only in AdvanceClock; the services that
 * AddClockServices installs read or move it. On its way AdvanceClock stops at timer deadlines and
 * scheduled actions, runs what is due and gives the test a turn. The calendar time is gEpoch plus
 * the count, so setting it leaves the timers alone.
 */
#include "tests/host/clock.h"

#include <ctime>
#include <map>
#include <utility>

#include "tests/host/internal.h"

namespace host {
namespace {

Duration gNow;
Duration gPollCost = 1ms;
// Keyed by due time; actions due at the same time run in the order in which they were added.
std::multimap<Duration, std::function<void()>> gActions;

// The real-time clock's reading when the injected clock stood at 0.
Duration gEpoch = std::chrono::sys_days(std::chrono::May / 14 / 2024).time_since_epoch() + 10h + 30min;
EFI_TIME gWakeUpTime{.Year = 2024, .Month = 1, .Day = 1};
BOOLEAN gWakeUpEnabled;

std::chrono::year_month_day DateOf(const EFI_TIME& time) {
    return std::chrono::year(time.Year) / time.Month / time.Day;
}

bool IsValid(const EFI_TIME& time) {
    return time.Year >= 1900 && time.Year <= 9999 && DateOf(time).ok() && time.Hour < 24 && time.Minute < 60 &&
           time.Second < 60;
}

EFI_STATUS EFIAPI GetTime(EFI_TIME* time, void*) {
    const std::time_t seconds = std::chrono::floor<std::chrono::seconds>(gEpoch + gNow).count();
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    *time = {static_cast<uint16_t>(fields.tm_year + 1900), static_cast<uint8_t>(fields.tm_mon + 1),
             static_cast<uint8_t>(fields.tm_mday),         static_cast<uint8_t>(fields.tm_hour),
             static_cast<uint8_t>(fields.tm_min),          static_cast<uint8_t>(fields.tm_sec)};
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetTime(const EFI_TIME* time) {
    if (!IsValid(*time))
        return EFI_INVALID_PARAMETER;
    SetRealTimeClock(*time);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetWakeupTime(BOOLEAN* enabled, BOOLEAN* pending, EFI_TIME* time) {
    *enabled = gWakeUpEnabled;
    *pending = false;
    *time = gWakeUpTime;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetWakeupTime(BOOLEAN enable, const EFI_TIME* time) {
    // Enabling needs a time; disabling without one keeps the stored time.
    if (time != nullptr ? !IsValid(*time) : enable != 0)
        return EFI_INVALID_PARAMETER;
    gWakeUpEnabled = enable;
    gWakeUpTime = time != nullptr ? *time : gWakeUpTime;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Stall(size_t microseconds) {
    AdvanceClock(Duration(microseconds));
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetWatchdogTimer(size_t, uint64_t, size_t, const char16_t*) {
    return EFI_SUCCESS;
}

Duration NextStop(Duration end) {
    // Compared as unsigned first: without a timer the deadline is UINT64_MAX, which would turn
    // negative as a Duration.
    const Duration timer(std::min<uint64_t>(NextTimerDeadline(), end.count()));
    return gActions.empty() ? timer : std::min(timer, gActions.begin()->first);
}

} // namespace

void AddClockServices(EFI_BOOT_SERVICES& boot, EFI_RUNTIME_SERVICES& runtime) {
    boot.Stall = Stall;
    boot.SetWatchdogTimer = SetWatchdogTimer;
    runtime.GetTime = GetTime;
    runtime.SetTime = SetTime;
    runtime.GetWakeupTime = GetWakeupTime;
    runtime.SetWakeupTime = SetWakeupTime;
}

Duration Now() {
    return gNow;
}

void AdvanceClock(Duration duration) {
    const Duration end = gNow + duration;
    // Runs at least once, so that even a duration of 0 fires what is due.
    do {
        // An overdue stop, or a callback that has advanced the clock itself, must not turn it
        // back.
        gNow = std::max(gNow, NextStop(end));
        // Each action is taken out before it runs, so it may schedule others or advance the clock.
        while (!gActions.empty() && gActions.begin()->first <= gNow)
            gActions.extract(gActions.begin()).mapped()();
        SignalExpiredTimers();
        OfferTurnToTest();
    } while (gNow < end);
}

void After(Duration delay, std::function<void()> action) {
    gActions.emplace(gNow + delay, std::move(action));
}

void SetPollCost(Duration cost) {
    gPollCost = cost;
}

void PollFoundNothing() {
    AdvanceClock(gPollCost);
}

void SetRealTimeClock(const EFI_TIME& time) {
    // Subtracting gNow makes GetTime return the given time at this moment: 12:00:00 set after 5 s
    // is stored as 11:59:55.
    gEpoch = std::chrono::sys_days(DateOf(time)).time_since_epoch() + time.Hour * 1h + time.Minute * 1min +
             time.Second * 1s - gNow;
}

} // namespace host
