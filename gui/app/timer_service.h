#pragma once

#include "gui/app/app_listener.h"
#include "gui/base/ref.h"

#include <array>
#include <cstddef>
#include <functional>

class CView;
struct TimerSlot;

// Owns a running timer: destroying or overwriting the handle cancels it. Empty when no slot was free.
class CTimerHandle {
public:
    constexpr CTimerHandle() = default;
    CTimerHandle(CTimerHandle&& other) noexcept : m_slot(std::exchange(other.m_slot, nullptr)) {}
    CTimerHandle& operator=(CTimerHandle&& other) noexcept;
    ~CTimerHandle() { Cancel(); }

    bool IsActive() const { return m_slot != nullptr; }
    void Cancel();
    // Points the timer at another view without disturbing its countdown.
    void SetView(CView& view);

private:
    friend class CTimerService;
    explicit CTimerHandle(TimerSlot* slot) : m_slot(slot) {}

    TimerSlot* m_slot = nullptr;
};

struct TimerSlot {
    bool active = false;
    WeakRef<CView> view;
    uint32_t period = 0;
    uint32_t remaining = 0;
    uint32_t timerId = 0;
    std::function<void()> callback;
};

// The widgets' periodic timers, counted in ticks of 100 ms. A timer is silent once its view has been removed.
class CTimerService final : public CTimerObject {
public:
    static constexpr uint32_t TICK_MS = 100;

    static CTimerService& GetInstance();

    // Calls the view's `OnTimer` every `periodTicks`.
    [[nodiscard]] CTimerHandle AddWidgetTimer(CView& view, uint32_t periodTicks, uint32_t timerId = 0);
    // Calls `callback` every `periodTicks`, holding `owner` meanwhile.
    [[nodiscard]] CTimerHandle AddCallbackTimer(CView& owner, uint32_t periodTicks, std::function<void()> callback);

    void OnTick() override;
    size_t CountUsedSlots() const;

private:
    using SlotTable = std::array<TimerSlot, 64>;

    CTimerService();
    static CTimerHandle Arm(SlotTable& table, TimerSlot timer);

    SlotTable m_widgetTimers;
    SlotTable m_callbackTimers;
};
