#pragma once

#include "gui/base/screen_scale.h"
#include "gui/view/view.h"

// The curve area in pixels: 0 to 100 degrees from left to right, and 100 to 0 per cent from top to bottom.
inline constexpr int32_t FAN_CURVE_WIDTH = 495;
inline constexpr int32_t FAN_CURVE_HEIGHT = 246;

// The same in the screen mode in use.
inline int32_t FanCurveWidth() {
    return ScaleX(FAN_CURVE_WIDTH);
}

inline int32_t FanCurveHeight() {
    return ScaleY(FAN_CURVE_HEIGHT);
}

// The layout manager of the fan editor's points. It places nothing, but makes each point draggable and keeps the curve
// in order while one is dragged: temperatures five degrees apart, and a duty that never falls as they rise.
class CFanCurvePoint final : public CLayoutManager {
public:
    void Layout(CView&) override {}
    // Takes the first five children as the points, hidden at first.
    void OnChildAdded(CView& view, CView& child) override;

    void SetDragEnabled(bool enabled) { m_dragEnabled = enabled; }

private:
    void OnPointMoved(CView& view, void (CFanCurvePoint::*constrain)(CView&, size_t) const) const;
    void ConstrainX(CView& point, size_t index) const;
    void ConstrainY(CView& point, size_t index) const;
    void PushPrevious(size_t index, int32_t y) const;
    void PushFollowing(size_t index, int32_t y) const;
    static void ShowTooltip(const CView& point);

    bool m_dragEnabled = true;
};
