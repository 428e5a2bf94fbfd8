#include "core/post/post_wait.h"

#include "core/hooks/hooks.h"
#include "core/post/post_keys.h"
#include "core/post/post_state.h"
#include "core/util/events.h"
#include "core/variables/value_cache.h"
#include "platform/bytes.h"
#include "platform/hardware.h"
#include "platform/protocols/post_signals.h"
#include "platform/variables.h"

namespace {

constexpr uint16_t DEFAULT_TIMEOUT_SECONDS = 10;
constexpr uint16_t TICKS_PER_SECOND = 10;
constexpr uint16_t LONGEST_WAIT_TICKS = WAIT_FOR_KEY - 1;
constexpr uint64_t TICK = TIMER_SECOND / TICKS_PER_SECOND;

constexpr uint16_t KEYBOARD_STATUS_PORT = 0x64;
constexpr uint8_t KEYBOARD_OUTPUT_FULL = 0x01;
constexpr uint16_t POST_CODE_PORT = 0x80;
constexpr size_t HELD_KEY_MICROSECONDS = 1'000'000;

void EFIAPI SetFlagOnTimer(EFI_EVENT, void* flag) {
    if (flag != nullptr) {
        *static_cast<bool*>(flag) = true;
    }
}

} // namespace

uint16_t ReadTimeoutTicks() {
    std::optional<uint16_t> seconds = ReadAt<uint16_t>(ReadVariableByIndex(VARIABLE_TIMEOUT));
    if (!seconds) {
        seconds = DEFAULT_TIMEOUT_SECONDS;
        // The read also fails for want of memory, which must not cost the user's setting.
        if (!ReadVariableAs<uint16_t>(u"Timeout", EFI_GLOBAL_VARIABLE_GUID)) {
            WriteVariableByIndex(VARIABLE_TIMEOUT, AsBytes(*seconds));
        }
    }
    if (*seconds == WAIT_FOR_KEY) {
        return WAIT_FOR_KEY;
    }
    return *seconds >= LONGEST_WAIT_TICKS / TICKS_PER_SECOND ? LONGEST_WAIT_TICKS : *seconds * TICKS_PER_SECOND;
}

void WaitForPostKeys(uint16_t ticks) {
    bool expired = ticks == 0;
    EFI_EVENT timer = nullptr;
    if (!expired && ticks != WAIT_FOR_KEY &&
        EFI_ERROR(CreateTimerEvent(timer, SetFlagOnTimer, &expired, TimerRelative, ticks * TICK, TPL_CALLBACK))) {
        expired = true;
    }

    SignalEventByProtocolInstall(BEFORE_TIMEOUT_SIGNAL_GUID);
    while (!expired && !HasPostRequest()) {
        RunPollPostKeysHook();
        RunHook(HOOK_POST_WAIT_IDLE);
        CpuPause();
    }
    SignalEventByProtocolInstall(AFTER_TIMEOUT_SIGNAL_GUID);
    CloseEventAndClear(timer);
}

void CollectHeldKey() {
    if ((IoRead8(KEYBOARD_STATUS_PORT) & KEYBOARD_OUTPUT_FULL) == 0) {
        return;
    }
    EFI_EVENT timer = nullptr;
    CreateTimerEvent(timer, RunPollPostKeysHook, nullptr, TimerPeriodic, TICK, TPL_CALLBACK);
    IoWrite8(POST_CODE_PORT, IoRead8(KEYBOARD_STATUS_PORT));
    gBS->Stall(HELD_KEY_MICROSECONDS);
    RunPollPostKeysHook();
    CloseEventAndClear(timer);
}
