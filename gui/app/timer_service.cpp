#include "gui/app/timer_service.h"

#include "gui/app/application.h"
#include "gui/view/view.h"

namespace {

void Tick(TimerSlot& timer) {
    if (!timer.active || --timer.remaining != 0) {
        return;
    }
    timer.remaining = timer.period;
    if (!timer.view) {
        return;
    }
    if (!timer.callback) {
        timer.view->OnTimer(timer.timerId);
        return;
    }
    const CViewHold hold(timer.view);
    const std::function<void()> callback = timer.callback; // it may cancel its own timer
    callback();
}

} // namespace

CTimerHandle& CTimerHandle::operator=(CTimerHandle&& other) noexcept {
    if (this != &other) {
        Cancel();
        m_slot = std::exchange(other.m_slot, nullptr);
    }
    return *this;
}

void CTimerHandle::Cancel() {
    if (TimerSlot* slot = std::exchange(m_slot, nullptr)) {
        *slot = {};
    }
}

void CTimerHandle::SetView(CView& view) {
    if (m_slot) {
        m_slot->view = &view;
    }
}

CTimerService& CTimerService::GetInstance() {
    static CTimerService& instance = *new CTimerService;
    return instance;
}

CTimerService::CTimerService() {
    CGuiApplication::GetInstance().AddTimer(*this, TICK_MS);
}

CTimerHandle CTimerService::AddWidgetTimer(CView& view, uint32_t periodTicks, uint32_t timerId) {
    return Arm(m_widgetTimers, {.view = &view, .period = periodTicks, .timerId = timerId, .callback = nullptr});
}

CTimerHandle CTimerService::AddCallbackTimer(CView& owner, uint32_t periodTicks, std::function<void()> callback) {
    return Arm(m_callbackTimers, {.view = &owner, .period = periodTicks, .callback = std::move(callback)});
}

CTimerHandle CTimerService::Arm(SlotTable& table, TimerSlot timer) {
    const auto slot = std::find_if(table.begin(), table.end(), [](const TimerSlot& each) { return !each.active; });
    if (slot == table.end()) {
        return {};
    }
    timer.active = true;
    timer.remaining = timer.period;
    *slot = std::move(timer);
    return CTimerHandle(&*slot);
}

void CTimerService::OnTick() {
    std::for_each(m_widgetTimers.begin(), m_widgetTimers.end(), Tick);
    std::for_each(m_callbackTimers.begin(), m_callbackTimers.end(), Tick);
}

size_t CTimerService::CountUsedSlots() const {
    const auto isActive = [](const TimerSlot& timer) { return timer.active; };
    return std::count_if(m_widgetTimers.begin(), m_widgetTimers.end(), isActive) +
           std::count_if(m_callbackTimers.begin(), m_callbackTimers.end(), isActive);
}
