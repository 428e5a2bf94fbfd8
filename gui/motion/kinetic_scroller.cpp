/*
 * Hands a press to the drag tracker and turns the speed at the release into an eased glide. Fling
 * fixes the start, the end and the duration beforehand; each animation step then only places the
 * target between the two points. The weak target is tested before each use, as it may go while the
 * glide runs.
 */
#include "gui/motion/kinetic_scroller.h"

#include "gui/view/view.h"

#include <cmath>

namespace {

constexpr double DECELERATION = 1400.0; // pixels per second squared
// A slow fling is stretched to this time but covers no more distance.
constexpr double SHORTEST_FLING_SECONDS = 0.5;

// Reports that arrive in a burst give absurd speeds, which would keep a fling going for minutes.
constexpr double TOP_SPEED = 10000.0;

// Truncation turns less than one pixel per second into 0, which counts as standing still.
int32_t ToSpeed(double velocity) {
    return static_cast<int32_t>(std::clamp(velocity, -TOP_SPEED, TOP_SPEED));
}

double SecondsToStop(int32_t speed) {
    return std::abs(speed) / DECELERATION;
}

int32_t FindRestingPlace(int32_t start, int32_t speed, int32_t snapStep) {
    // Distance under even braking is speed times time over 2: 1400 stops in 1 second after 700
    // pixels, so a start of 100 ends at 800. A snap step of 300 then makes it 900.
    const auto end = static_cast<int32_t>(start + speed * SecondsToStop(speed) / 2);
    const int32_t step = speed < 0 ? -snapStep : snapStep;
    return step == 0 ? end : (end + step / 2) / step * step;
}

} // namespace

// EaseOutQuad is the curve of even deceleration, which matches how the distance and time are
// computed.
CKineticScroller::CKineticScroller(CView& owner, DragAxis axis) : m_animation(owner, 0, EaseOutQuad), m_axis(axis) {
    m_tracker.SetAxis(axis);
    m_animation.onStep = [this](double progress) { OnAnimationStep(progress); };
}

void CKineticScroller::SetTarget(CView* target) {
    m_target = target;
    m_tracker.SetTarget(target);
}

void CKineticScroller::OnPress() {
    // A glide still running would pull the target away from the pointer.
    m_animation.Stop();
    m_tracker.OnPress();
}

void CKineticScroller::OnRelease() {
    m_tracker.OnRelease();
    const Point velocity{ToSpeed(m_tracker.GetReleaseVelocity().x), ToSpeed(m_tracker.GetReleaseVelocity().y)};
    // Speed along an axis that the scroller does not move starts no fling.
    const bool moving =
        (m_axis != DragAxis::Vertical && velocity.x != 0) || (m_axis != DragAxis::Horizontal && velocity.y != 0);
    if (moving && m_target) {
        Fling(velocity);
    }
}

void CKineticScroller::Fling(Point velocity) {
    m_start = {m_target->X(), m_target->Y()};
    m_end = {FindRestingPlace(m_start.x, velocity.x, m_snapStep.x),
             FindRestingPlace(m_start.y, velocity.y, m_snapStep.y)};
    const double seconds = std::max({SecondsToStop(velocity.x), SecondsToStop(velocity.y), SHORTEST_FLING_SECONDS});
    m_animation.SetDuration(static_cast<uint32_t>(seconds * 1000.0));
    m_animation.Start();
}

void CKineticScroller::OnAnimationStep(double progress) {
    if (m_target) {
        const Point position{Interpolate(m_start.x, m_end.x, progress), Interpolate(m_start.y, m_end.y, progress)};
        // The limits bind each step and not the end point, so a fling that is too long runs into
        // the bound at speed and rests there.
        MoveAlongAxis(*m_target, m_axis, Limits().Clamp(position));
    }
}
