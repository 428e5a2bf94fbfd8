#include "forms/text/action_object.h"

#include "core/hooks/hooks.h"
#include "core/post/key_input.h"
#include "core/util/events.h"
#include "platform/uefi/services.h"

namespace {

constexpr uint64_t TICK_PERIOD = 100 * TIMER_MILLISECOND;
constexpr uint64_t KEY_WAIT = 50 * TIMER_MILLISECOND;
constexpr size_t POLL_PAUSE_MICROSECONDS = 10'000;

void WaitForKeyOrTimeout(KEY_CODE_INPUT_PROTOCOL& input) {
    EFI_EVENT timer = nullptr;
    EFI_STATUS status = CreateTimerEvent(timer, nullptr, nullptr, TimerRelative, KEY_WAIT, TPL_CALLBACK);
    if (!EFI_ERROR(status)) {
        EFI_EVENT events[] = {input.WaitForKey, timer};
        size_t signalled = 0;
        status = gBS->WaitForEvent(std::size(events), events, &signalled);
        CloseEventAndClear(timer);
    }
    // A box shown from a notification cannot wait for events, so it polls.
    if (EFI_ERROR(status)) {
        gBS->Stall(POLL_PAUSE_MICROSECONDS);
    }
}

EFI_STATUS ReadKeyWithTimeout(KEY_CODE_RECORD& key) {
    KEY_CODE_INPUT_PROTOCOL* input = FindKeyCodeInput();
    if (!input) {
        return EFI_UNSUPPORTED;
    }
    WaitForKeyOrTimeout(*input);
    return TakeKeyCode(*input, key);
}

} // namespace

ActionObject::ActionObject() {
    // Without the timer there are no ticks, and keys work all the same.
    CreateTimerEvent(m_timer, CountTick, this, TimerPeriodic, TICK_PERIOD, TPL_CALLBACK);
}

ActionObject::~ActionObject() {
    CloseEventAndClear(m_timer);
}

void EFIAPI ActionObject::CountTick(EFI_EVENT, void* self) {
    static_cast<ActionObject*>(self)->m_pendingTicks++;
}

bool ActionObject::HasKeyboard() {
    return FindKeyCodeInput() != nullptr;
}

EFI_STATUS ActionObject::GetAction() {
    if (IsPending()) {
        return EFI_SUCCESS;
    }
    m_ticks = m_pendingTicks.exchange(0);
    if (m_ticks > 0) {
        m_type = Type::Timer;
        return EFI_SUCCESS;
    }
    KEY_CODE_RECORD key{};
    if (EFI_ERROR(ReadKeyWithTimeout(key))) {
        return EFI_UNSUPPORTED;
    }
    SetKey(key);
    return EFI_SUCCESS;
}

void ActionObject::ClearAction() {
    m_type = Type::None;
    m_key = {};
    m_mouse = {};
    m_ticks = 0;
}

bool ActionObject::NextAction() {
    ClearAction();
    return !EFI_ERROR(GetAction());
}

void ActionObject::SetKey(const KEY_CODE_RECORD& key) {
    ClearAction();
    m_type = Type::Key;
    m_key = key;
}

void ActionObject::SetMouse(const MOUSE_ACTION& mouse) {
    ClearAction();
    m_type = Type::Mouse;
    m_mouse = mouse;
}

ActionCode ActionObject::Code() const {
    if (IsMouse()) {
        return static_cast<ActionCode>(RunMouseActionHook(&m_mouse));
    }
    return IsKey() ? static_cast<ActionCode>(RunKeyActionHook(m_key)) : ACTION_NONE;
}

bool ActionObject::IsSilentKey() const {
    return IsKey() && m_key.ScanCode == 0 && m_key.UnicodeChar == 0;
}
