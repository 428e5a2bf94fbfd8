#pragma once

#include "gui/base/screen_scale.h"
#include "gui/view/view.h"

// Lets one routine serve both vertical and horizontal arrangements.
struct Axis {
    bool vertical;

    int32_t Of(Point point) const { return vertical ? point.y : point.x; }
    int32_t Position(const CView& view) const { return vertical ? view.Y() : view.X(); }
    int32_t Length(const CView& view) const { return vertical ? view.Height() : view.Width(); }
    int32_t ScreenStart(const CView& view) const { return vertical ? view.GetScreenY() : view.GetScreenX(); }
    int32_t ScreenEnd(const CView& view) const { return ScreenStart(view) + Length(view); }
    int32_t Scale(int32_t designUnits) const { return vertical ? ScaleY(designUnits) : ScaleX(designUnits); }

    void SetPosition(CView& view, int32_t position) const { vertical ? view.SetY(position) : view.SetX(position); }
    void SetLength(CView& view, int32_t length) const { vertical ? view.SetHeight(length) : view.SetWidth(length); }

    Axis Across() const { return {!vertical}; }
};

inline constexpr Axis X_AXIS = {.vertical = false};
inline constexpr Axis Y_AXIS = {.vertical = true};
