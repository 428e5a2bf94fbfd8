/*
 * Runs timed animations for views. Start and Resume enter the animation in a slot of the manager
 * and ask the application for an animate event. On that event the manager reads the clock once,
 * frees the slots of halted or ownerless animations and advances the others. Each turn with a
 * running animation requests the next event, so the chain ends by itself after the last one halts.
 */
#include "gui/motion/animation.h"

#include "gui/app/application.h"
#include "gui/base/tick_count.h"
#include "gui/view/view.h"

double EaseLinear(double progress) {
    return progress;
}

// Fast at first, then slowing evenly to a standstill: half the time covers 0.75 of the way.
double EaseOutQuad(double progress) {
    return progress * (2.0 - progress);
}

double EaseInCubic(double progress) {
    return progress * progress * progress;
}

CAnimation::CAnimation(CView& owner, uint32_t durationMs, EasingFunction easing)
    : m_owner(&owner), m_easing(easing), m_durationMs(durationMs) {}

CAnimation::~CAnimation() {
    // The manager keeps a plain pointer, which would dangle if it were not cleared here.
    if (m_slot) {
        *m_slot = nullptr;
    }
}

void CAnimation::Start() {
    m_startTime = GetTickCountMs();
    m_lastFrameTime = m_startTime;
    m_running = true;
    CAnimationManager::GetInstance().Register(*this);
    if (onStart) {
        onStart();
    }
}

void CAnimation::Resume() {
    if (!m_running) {
        const uint64_t now = GetTickCountMs();
        // Moves the start by the length of the pause. Started at 1000, last stepped at 1300 and
        // resumed at 5000, the run gets the start 4700 and goes on from 300 ms.
        m_startTime += now - std::exchange(m_lastFrameTime, now);
        m_running = true;
        CAnimationManager::GetInstance().Register(*this);
    }
}

void CAnimation::Advance(uint64_t now) {
    // An earlier handler of this frame may have started the animation after `now` was read.
    m_lastFrameTime = std::max(now, m_startTime);
    const uint64_t elapsed = m_lastFrameTime - m_startTime;
    // Widened to 64 bits so that the sum cannot wrap. A duration of 0 ends the run here as soon as
    // the delay is over, and so never reaches the division below.
    if (elapsed >= uint64_t{m_delayMs} + m_durationMs) {
        FinishRun(now);
    } else {
        // With a delay of 200 and a duration of 400, 300 ms give 0.25. During the delay the
        // handler is stepped with 0.
        OnStep(elapsed > m_delayMs ? static_cast<double>(elapsed - m_delayMs) / m_durationMs : 0.0);
    }
}

void CAnimation::OnStep(double progress) {
    if (onStep) {
        onStep(m_easing(m_reverse ? 1.0 - progress : progress));
    }
}

// The next run is settled before `onEnd`, which is then free to stop or restart the animation.
void CAnimation::FinishRun(uint64_t now) {
    OnStep(1.0);
    m_startTime = now;
    // Flips the direction only in ping-pong mode.
    m_reverse = m_reverse != m_pingPong;
    // A Stop from the last step's handler outlasts a repeat.
    m_running = m_running && (m_pingPong || m_repeat);
    if (onEnd && m_owner) {
        onEnd();
    }
}

CAnimationManager& CAnimationManager::GetInstance() {
    // Never destroyed, so the slot pointers in animations stay good until the program ends.
    static CAnimationManager& instance = *new CAnimationManager;
    return instance;
}

CAnimationManager::CAnimationManager() {
    CGuiApplication::GetInstance().AddListener(*this, APP_EVENT_ANIMATE, 0);
}

// With every slot taken the animation does not move.
void CAnimationManager::Register(CAnimation& animation) {
    const auto slot = std::find(m_slots.begin(), m_slots.end(), nullptr);
    // A restarted animation keeps the slot it has.
    if (!animation.m_slot && slot != m_slots.end()) {
        *slot = &animation;
        animation.m_slot = &*slot;
    }
    CGuiApplication::GetInstance().RequestEvent(APP_EVENT_ANIMATE);
}

void CAnimationManager::OnAppEvent(AppEvent, uint32_t) {
    const uint64_t now = GetTickCountMs();
    for (CAnimation* animation : m_slots) {
        if (!animation) {
            continue;
        }
        // Stop leaves the slot taken until this point, so a quick Resume finds it still in place.
        if (!animation->m_running || !animation->m_owner) {
            *std::exchange(animation->m_slot, nullptr) = nullptr;
            continue;
        }
        CGuiApplication::GetInstance().RequestEvent(APP_EVENT_ANIMATE);
        // The animation goes with its owner, so a handler that removes the view could otherwise
        // destroy it in the middle of Advance.
        const CViewHold hold(animation->m_owner);
        animation->Advance(now);
    }
}

size_t CAnimationManager::CountUsedSlots() const {
    return SLOT_COUNT - std::count(m_slots.begin(), m_slots.end(), nullptr);
}
