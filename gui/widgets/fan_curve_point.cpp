#include "gui/widgets/fan_curve_point.h"

#include <cmath>

#include "core/strings/hii_strings.h"
#include "gui/app/application.h"
#include "gui/app/desktop.h"
#include "gui/text/tooltip.h"
#include "gui/widget_base/widget.h"
#include "platform/format.h"
#include "platform/protocols/fan_profile.h"
#include "platform/text.h"
#include "resources/strings/widgets.h"

namespace {

constexpr int32_t MINIMUM_GAP_DEGREES = 5;
constexpr int32_t FULL_SCALE = 100; // both degrees and per cent
constexpr Point TOOLTIP_SIZE = {140, 25};
constexpr Point TOOLTIP_ROOM = {115, 57}; // needed between the pointer and the edges of the screen
constexpr int32_t TOOLTIP_OFFSET_Y = 32;

int32_t ScaleRounded(int32_t value, int32_t numerator, int32_t denominator) {
    const float scaled = static_cast<float>(value) * static_cast<float>(numerator) / static_cast<float>(denominator);
    // The integer part, as the fan page's own conversions take it.
    return static_cast<int32_t>(std::trunc(scaled + 0.5f));
}

int32_t TemperatureAt(int32_t x) {
    return ScaleRounded(x, FULL_SCALE, FanCurveWidth());
}

int32_t XOfTemperature(int32_t degrees) {
    return ScaleRounded(degrees, FanCurveWidth(), FULL_SCALE);
}

int32_t DutyAt(int32_t y) {
    return ScaleRounded(FanCurveHeight() - y, FULL_SCALE, FanCurveHeight());
}

// Whether the right edge of one point reaches the temperature of the next.
bool Touches(const CView& left, const CView& right) {
    return TemperatureAt(right.X()) <= TemperatureAt(left.X() + left.Width());
}

} // namespace

void CFanCurvePoint::OnChildAdded(CView& view, CView& child) {
    child.SetMouseEnabled(true);
    child.SetExcludeFromLayout(true);
    if (CWidget* widget = child.GetWidget()) {
        widget->SetDragMode(DragMode::Move);
        widget->GetDragTracker().SetAxis(DragAxis::Both);
    }
    // A correction may leave the very rule that asked for it true, so it must not run its listener again.
    child.AddListener(
        VIEW_EVENT_X, [this, &view] { OnPointMoved(view, &CFanCurvePoint::ConstrainX); }, OwnChanges::Ignore);
    child.AddListener(
        VIEW_EVENT_Y, [this, &view] { OnPointMoved(view, &CFanCurvePoint::ConstrainY); }, OwnChanges::Ignore);
    if (GetItems().size() < FAN_CURVE_POINTS) {
        AddItem(child);
    }
    child.SetVisible(false);
}

// Whichever point has moved, the rules apply to the one that was pressed last, which is the front-most.
void CFanCurvePoint::OnPointMoved(CView& view, void (CFanCurvePoint::*constrain)(CView&, size_t) const) const {
    if (!m_dragEnabled) {
        return;
    }
    CView& point = *view.GetLastChild();
    const auto listed = std::find(GetItems().begin(), GetItems().end(), &point);
    if (listed != GetItems().end() && point.Visible()) {
        (this->*constrain)(point, static_cast<size_t>(listed - GetItems().begin()));
    }
    view.FindDelegateAncestor()->Invalidate();
    if (point.GetWidget() && point.GetWidget()->GetDragTracker().IsCapturing()) {
        ShowTooltip(point);
    }
}

// An inner point keeps its distance from the other inner points, but may go right up to the two ends.
void CFanCurvePoint::ConstrainX(CView& point, size_t index) const {
    const std::vector<CView*>& points = GetItems();
    if (index == 0 || index + 1 >= points.size()) {
        return;
    }
    const CView& previous = *points[index - 1];
    const CView& next = *points[index + 1];
    const bool followsEnd = index == 1;
    const bool precedesEnd = index + 2 == points.size();

    int32_t x = point.X();
    if (followsEnd ? x < previous.X() : Touches(previous, point)) {
        x = XOfTemperature(TemperatureAt(previous.X()) + (followsEnd ? 0 : MINIMUM_GAP_DEGREES));
    } else if (precedesEnd ? x > next.X() : Touches(point, next)) {
        x = XOfTemperature(TemperatureAt(next.X()) - (precedesEnd ? 0 : MINIMUM_GAP_DEGREES));
    }
    if (x != point.X()) {
        point.SetX(x);
    }
}

// A smaller y is a higher duty. The hidden end points bound the others without being moved.
void CFanCurvePoint::ConstrainY(CView& point, size_t index) const {
    const CView& area = *point.GetParent();
    const CView& first = *GetItems().front();
    const CView& last = *GetItems().back();

    int32_t y = std::max(std::min(point.Y(), area.Y() + area.Height() - point.Height()), area.Y());
    if (!first.Visible()) {
        y = std::min(y, first.Y());
    }
    if (!last.Visible()) {
        y = std::max(y, last.Y());
    }
    if (y != point.Y()) {
        point.SetY(y);
    }
    PushPrevious(index, y);
    PushFollowing(index, y);
}

void CFanCurvePoint::PushPrevious(size_t index, int32_t y) const {
    for (size_t i = index; i > 0 && GetItems()[i - 1]->Visible() && GetItems()[i - 1]->Y() < y; --i) {
        GetItems()[i - 1]->SetY(y);
    }
}

void CFanCurvePoint::PushFollowing(size_t index, int32_t y) const {
    for (size_t i = index + 1; i < GetItems().size() && GetItems()[i]->Visible() && GetItems()[i]->Y() > y; ++i) {
        GetItems()[i]->SetY(y);
    }
}

void CFanCurvePoint::ShowTooltip(const CView& point) {
    const CDesktop& desktop = CDesktop::GetInstance();
    const Point pointer = CGuiApplication::GetInstance().GetPointerPosition();
    if (pointer.x + TOOLTIP_ROOM.x >= desktop.GetView().Width() ||
        pointer.y + TOOLTIP_ROOM.y >= desktop.GetView().Height()) {
        return;
    }
    CView& view = desktop.GetTooltip().GetView();
    view.SetPosition(pointer.x, pointer.y + TOOLTIP_OFFSET_Y);
    view.SetSize(TOOLTIP_SIZE.x, TOOLTIP_SIZE.y);
    view.SetVisible(true);
    view.BringToFront();
    desktop.GetTooltip().SetText(
        FormatText(TextView(GetEngineString(STRING_FAN_POINT_TOOLTIP)), TemperatureAt(point.X()), DutyAt(point.Y())));
}
