#pragma once

#include "gui/app/input.h"
#include "gui/base/geometry.h"
#include "gui/base/ref.h"

#include <array>
#include <optional>

class CView;

enum class DragAxis { Horizontal = 0, Vertical = 1, Both = 2 };

// Bounds of a position (or, for resizing, of a size). The maximum wins where the two conflict.
struct DragLimits {
    std::optional<int32_t> minimumX;
    std::optional<int32_t> minimumY;
    std::optional<int32_t> maximumX;
    std::optional<int32_t> maximumY;

    Point Clamp(Point point) const;
};

// Follows the pointer from a press to the release, wherever it goes, through a mouse-handler slot of the application.
class CPointerTracker : public CMouseHandler {
public:
    CPointerTracker(const CPointerTracker&) = delete;
    CPointerTracker& operator=(const CPointerTracker&) = delete;

    void SetTarget(CView* target);
    void SetAxis(DragAxis axis) { m_axis = axis; }
    DragLimits& Limits() { return m_limits; }
    bool IsCapturing() const { return m_capturing; }

protected:
    CPointerTracker() = default;
    ~CPointerTracker();

    // False without a target.
    bool BeginCapture();
    void EndCapture();

    WeakRef<CView> m_target;
    DragAxis m_axis = DragAxis::Both;
    DragLimits m_limits;
    Point m_pressPosition;

private:
    bool m_capturing = false;
};

// Moves a view with the pointer and measures the speed at which it is let go.
class CDragTracker final : public CPointerTracker {
public:
    struct Velocity {
        double x = 0; // pixels per second
        double y = 0;
    };

    void OnPress();
    void OnRelease();
    void OnMove(int32_t x, int32_t y) override;

    // For a press on a scroll thumb: the target then moves against the pointer, in proportion to its height.
    void SetThumbMode(bool thumbMode) { m_thumbMode = thumbMode; }
    Velocity GetReleaseVelocity() const { return m_releaseVelocity; }

private:
    static constexpr uint32_t SAMPLE_COUNT = 5;

    void MoveTarget(Point pointer);
    void SampleVelocity(Point pointer);

    Point m_grabOffset;
    Point m_lastPointer;
    uint64_t m_lastSampleTicks = 0;
    std::array<Velocity, SAMPLE_COUNT> m_samples{};
    uint32_t m_samplesTaken = 0;
    Velocity m_releaseVelocity;
    bool m_thumbMode = false;
};

// Resizes a view with the pointer.
class CResizeTracker final : public CPointerTracker {
public:
    void OnPress();
    void OnRelease() { EndCapture(); }
    void OnMove(int32_t x, int32_t y) override;

private:
    Point m_sizeAtPress;
};

// Sets the view's position on the given axes only.
void MoveAlongAxis(CView& view, DragAxis axis, Point position);
