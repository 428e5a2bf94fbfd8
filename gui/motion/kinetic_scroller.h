#pragma once

#include "gui/motion/animation.h"
#include "gui/motion/drag_tracker.h"

// Drags a view and, when it is let go in motion, lets it glide to a halt.
class CKineticScroller {
public:
    // `owner` is the view whose delegate has the scroller as a member.
    CKineticScroller(CView& owner, DragAxis axis);

    void SetTarget(CView* target);
    // One set of limits binds both the drag and the fling.
    DragLimits& Limits() { return m_tracker.Limits(); }
    void SetThumbMode(bool thumbMode) { m_tracker.SetThumbMode(thumbMode); }
    // A fling ends on a multiple of the step; 0 leaves that axis free.
    void SetSnapStep(Point step) { m_snapStep = step; }

    void OnPress();
    void OnRelease();

private:
    void Fling(Point velocity);
    void OnAnimationStep(double progress);

    CDragTracker m_tracker;
    CAnimation m_animation;
    WeakRef<CView> m_target;
    DragAxis m_axis;
    Point m_snapStep;
    Point m_start;
    Point m_end;
};
