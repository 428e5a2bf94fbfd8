/*
 * Moves or resizes a view with the pointer. A press begins a capture and records where things
 * stood, and each later move is worked out from that record, so OnPress has to come before OnMove.
 * The drag tracker also keeps its latest speeds in a ring, which OnRelease averages for the caller
 * to read. The target is a weak reference and is tested again on each move.
 */
#include "gui/motion/drag_tracker.h"

#include "gui/app/application.h"
#include "gui/base/tick_count.h"
#include "gui/view/view.h"
#include "platform/hardware.h"

#include <cstdlib>

namespace {

// In thumb mode this much pointer travel moves the target by its own height.
constexpr int32_t THUMB_TRAVEL = 456;

// A release no further than this from the press is a click, and has no velocity.
constexpr int32_t FLING_DISTANCE = 10;

// Stands in for a time of zero between two samples, by which a speed cannot be divided.
constexpr double SHORTEST_SAMPLE_SECONDS = 0.001;

int32_t ClampValue(int32_t value, std::optional<int32_t> minimum, std::optional<int32_t> maximum) {
    // A missing bound becomes the end of the integer range and so binds nothing. With a minimum of
    // 50 and a maximum of 20 the result is 20, where std::clamp would be undefined.
    return std::min(std::max(value, minimum.value_or(INT32_MIN)), maximum.value_or(INT32_MAX));
}

} // namespace

Point DragLimits::Clamp(Point point) const {
    return {ClampValue(point.x, minimumX, maximumX), ClampValue(point.y, minimumY, maximumY)};
}

void MoveAlongAxis(CView& view, DragAxis axis, Point position) {
    // Each test names the opposite axis, so Both passes the two of them.
    if (axis != DragAxis::Vertical) {
        view.SetX(position.x);
    }
    if (axis != DragAxis::Horizontal) {
        view.SetY(position.y);
    }
}

CPointerTracker::~CPointerTracker() {
    EndCapture();
}

void CPointerTracker::SetTarget(CView* target) {
    m_target = target;
}

bool CPointerTracker::BeginCapture() {
    // Drops a capture left over from an earlier press, so the handler is not added twice.
    EndCapture();
    if (m_target) {
        m_pressPosition = CGuiApplication::GetInstance().GetPointerPosition();
        m_capturing = CGuiApplication::GetInstance().AddMouseHandler(*this);
    }
    return m_capturing;
}

void CPointerTracker::EndCapture() {
    // The flag is cleared as it is read, so the destructor does nothing after a normal release.
    if (std::exchange(m_capturing, false)) {
        CGuiApplication::GetInstance().RemoveMouseHandler(*this);
    }
}

void CDragTracker::OnPress() {
    m_samplesTaken = 0;
    if (BeginCapture()) {
        // Keeps the grabbed point under the pointer: a view at 100 pressed at 130 gives -30.
        m_grabOffset = {m_target->GetScreenX() - m_pressPosition.x, m_target->GetScreenY() - m_pressPosition.y};
        m_lastPointer = m_pressPosition;
        m_lastSampleTicks = ReadTimeStampCounter();
    }
}

void CDragTracker::OnMove(int32_t x, int32_t y) {
    SampleVelocity({x, y});
    // MoveTarget needs the parent to turn screen coordinates into a position.
    if (IsCapturing() && m_target && m_target->GetParent()) {
        MoveTarget({x, y});
    }
}

void CDragTracker::OnRelease() {
    EndCapture();
    m_releaseVelocity = {};

    const Point pointer = CGuiApplication::GetInstance().GetPointerPosition();
    // The longer of the two axis distances counts: 6 across and 9 down make 9, still a click.
    const int32_t distance = std::max(std::abs(pointer.x - m_pressPosition.x), std::abs(pointer.y - m_pressPosition.y));
    // With fewer samples than the ring holds, some of its entries would be left from an earlier
    // drag. The count is reset whatever the outcome.
    if (std::exchange(m_samplesTaken, 0) >= SAMPLE_COUNT && distance > FLING_DISTANCE) {
        for (const Velocity& sample : m_samples) {
            m_releaseVelocity.x += sample.x / SAMPLE_COUNT;
            m_releaseVelocity.y += sample.y / SAMPLE_COUNT;
        }
    }
}

void CDragTracker::MoveTarget(Point pointer) {
    const CViewHold hold(m_target);
    CView& target = *m_target;
    if (m_thumbMode) {
        // For a target 912 high, a pointer 10 below the press gives 912 * -10 / 456 = -20, so the
        // target moves up by 20. Multiplying first keeps the precision of the integer division.
        pointer.y = m_pressPosition.y + target.Height() * (m_pressPosition.y - pointer.y) / THUMB_TRAVEL;
    }
    const Point position{pointer.x + m_grabOffset.x - target.GetParent()->GetScreenX(),
                         pointer.y + m_grabOffset.y - target.GetParent()->GetScreenY()};
    // The limits apply to the position within the parent, after the conversion from the screen.
    MoveAlongAxis(target, m_axis, m_limits.Clamp(position));
}

void CDragTracker::SampleVelocity(Point pointer) {
    const uint64_t now = ReadTimeStampCounter();
    const uint64_t ticks = now - std::exchange(m_lastSampleTicks, now);
    const double seconds =
        ticks == 0 ? SHORTEST_SAMPLE_SECONDS : static_cast<double>(ticks) / static_cast<double>(GetTscTicksPerSecond());
    const Point previous = std::exchange(m_lastPointer, pointer);
    // The sixth sample overwrites the first; the average does not depend on their order. A move of
    // 12 pixels in 0.008 seconds is 1500 pixels per second.
    m_samples[m_samplesTaken++ % SAMPLE_COUNT] = {(pointer.x - previous.x) / seconds,
                                                  (pointer.y - previous.y) / seconds};
}

void CResizeTracker::OnPress() {
    if (BeginCapture()) {
        m_sizeAtPress = {m_target->Width(), m_target->Height()};
    }
}

void CResizeTracker::OnMove(int32_t x, int32_t y) {
    if (!IsCapturing() || !m_target) {
        return;
    }
    const CViewHold hold(m_target);
    // Counted from the press and not from the last move, so travel beyond a limit does not add up.
    // Width 80 pressed at 100 becomes 110 with the pointer at 130.
    const Point size =
        m_limits.Clamp({m_sizeAtPress.x + x - m_pressPosition.x, m_sizeAtPress.y + y - m_pressPosition.y});
    if (m_axis != DragAxis::Vertical) {
        hold.GetView()->SetWidth(size.x);
    }
    if (m_axis != DragAxis::Horizontal) {
        hold.GetView()->SetHeight(size.y);
    }
}
