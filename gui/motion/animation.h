#pragma once

#include "gui/app/app_listener.h"
#include "gui/base/ref.h"

#include <array>
#include <cstddef>
#include <functional>

class CView;

using EasingFunction = double (*)(double progress);

double EaseLinear(double progress);
double EaseOutQuad(double progress);
double EaseInCubic(double progress);

// A timed run from progress 0 to 1, stepped once per loop turn. It is a member of the delegate of `owner`: the view is
// held while a handler runs, and the animation ends silently when the view is removed.
class CAnimation {
public:
    CAnimation(CView& owner, uint32_t durationMs, EasingFunction easing = EaseLinear);
    ~CAnimation();
    CAnimation(const CAnimation&) = delete;
    CAnimation& operator=(const CAnimation&) = delete;

    // Each handler is optional. `onStep` gets the eased progress; `onEnd` follows the last step of every run.
    std::function<void()> onStart;
    std::function<void(double progress)> onStep;
    std::function<void()> onEnd;

    void SetDuration(uint32_t durationMs) { m_durationMs = durationMs; }
    void SetDelay(uint32_t delayMs) { m_delayMs = delayMs; }
    void SetEasing(EasingFunction easing) { m_easing = easing; }
    void SetRepeat(bool repeat) { m_repeat = repeat; }
    void SetReverse(bool reverse) { m_reverse = reverse; }
    // Repeats, turning round at each end.
    void SetPingPong(bool pingPong) { m_pingPong = pingPong; }

    // Starts from the beginning, also when already running.
    void Start();
    // Halts where it is, without `onEnd`.
    void Stop() { m_running = false; }
    // Continues a stopped run from where it halted.
    void Resume();
    bool IsRunning() const { return m_running; }

private:
    friend class CAnimationManager;

    void Advance(uint64_t now);
    void OnStep(double progress);
    void FinishRun(uint64_t now);

    WeakRef<CView> m_owner;
    CAnimation** m_slot = nullptr; // its place with the manager
    EasingFunction m_easing;
    uint64_t m_startTime = 0;
    uint64_t m_lastFrameTime = 0;
    uint32_t m_durationMs;
    uint32_t m_delayMs = 0;
    bool m_repeat = false;
    bool m_reverse = false;
    bool m_pingPong = false;
    bool m_running = false;
};

// The point `progress` of the way from one value to another, truncated toward zero.
inline int32_t Interpolate(int32_t from, int32_t to, double progress) {
    return static_cast<int32_t>(from + (static_cast<double>(to) - from) * progress);
}

// Steps every running animation on the application's animate event.
class CAnimationManager final : public CAppListener {
public:
    static CAnimationManager& GetInstance();

    void OnAppEvent(AppEvent event, uint32_t parameter) override;
    size_t CountUsedSlots() const;

private:
    friend class CAnimation;
    static constexpr size_t SLOT_COUNT = 400;

    CAnimationManager();
    void Register(CAnimation& animation);

    std::array<CAnimation*, SLOT_COUNT> m_slots{};
};
