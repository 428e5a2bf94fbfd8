#include "gui/widgets/fan_curve_editor.h"

#include "gui/app/desktop.h"
#include "gui/text/tooltip.h"
#include "gui/widgets/canvas_drawing.h"
#include "gui/widgets/widget_defaults.h"

namespace {

constexpr int32_t CURVE_WIDTH = 2;
constexpr Color SAVED_CURVE_COLOR = 0xFFCCCCCC;
constexpr Color LIVE_CURVE_COLOR = 0xFFFF0000;

void HideTooltip() {
    CView& tooltip = CDesktop::GetInstance().GetTooltip().GetView();
    tooltip.SetVisible(false);
    tooltip.SetPosition(0, 0);
    tooltip.SetSize(0, 0);
    tooltip.SendToBack();
}

} // namespace

CFanCurveEditor::CFanCurveEditor(CView& parent)
    : CWidget(parent), m_pointsView(CView::Create(GetInnerView())),
      m_pointLayout(m_pointsView.CreateLayout<CFanCurvePoint>()) {}

void CFanCurveEditor::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    for (const PROPERTY_LIST_ENTRY& property : properties) {
        if (ApplyCurveProperty(property, m_profile, m_offset)) {
            m_settings.fanId = m_profile.FanId;
            m_settings.type = m_profile.Type;
            m_settings.fanStop = m_profile.FanStopEnabled != 0;
        }
    }
}

void CFanCurveEditor::SetMode(uint32_t mode) {
    m_settings.mode = mode;
    const std::vector<CView*>& points = m_pointLayout.GetItems();
    for (size_t i = 0; i < points.size(); ++i) {
        points[i]->SetVisible(mode == FAN_MODE_MANUAL && i > 0 && i + 1 < points.size());
    }
    m_pointLayout.SetDragEnabled(mode == FAN_MODE_MANUAL);
    GetView().Invalidate();
}

FAN_CURVE CFanCurveEditor::GetPoints() const {
    FAN_CURVE curve{};
    const std::vector<CView*>& points = m_pointLayout.GetItems();
    for (size_t i = 0; i < points.size(); ++i) {
        curve.Temperature[i] = static_cast<uint32_t>(points[i]->X());
        curve.Duty[i] = static_cast<uint32_t>(points[i]->Y());
    }
    return curve;
}

void CFanCurveEditor::SavePoints() {
    m_profile.Manual = GetPoints();
    m_profile.FanStopEnabled = m_settings.fanStop;
    m_profile.Type = m_settings.type;
    if (m_settings.mode == FAN_MODE_MANUAL) {
        m_settings.modified = false;
    }
    GetView().Invalidate();
}

void CFanCurveEditor::MovePoints(const FAN_CURVE& curve) {
    const CurvePoints places = PointsOfCurve(curve);
    const std::vector<CView*>& points = m_pointLayout.GetItems();
    m_pointLayout.SetDragEnabled(false);
    for (size_t i = 0; i < points.size(); ++i) {
        points[i]->SetPosition(places[i].x, places[i].y);
    }
    m_pointLayout.SetDragEnabled(m_settings.mode == FAN_MODE_MANUAL);
    GetView().Invalidate();
}

void CFanCurveEditor::RestorePoints() {
    if (m_settings.mode == FAN_MODE_MANUAL) {
        MovePoints(m_profile.Manual);
        SavePoints();
    }
}

// The first point is not part of a manual curve: up to the second, the fan stands still or runs at that point's duty.
CurveLine CFanCurveEditor::TraceManualCurve(const FAN_CURVE& curve) const {
    CurvePoints points = PointsOfCurve(curve);
    points[0] = points[1];
    CurveLine line = TraceCurve(*this, points, m_offset);
    if (m_settings.fanStop) {
        line[1] = {line[2].x, line[0].y};
    }
    return line;
}

void CFanCurveEditor::OnPaint(SkCanvas& canvas) {
    CWidget::OnPaint(canvas);
    const FAN_CURVE* curve = FanCurveOfMode(m_profile, m_settings.mode);
    if (!curve || m_pointLayout.GetItems().empty()) {
        return;
    }
    if (m_settings.mode == FAN_MODE_MANUAL) {
        DrawPolyline(canvas, TraceManualCurve(*curve), SAVED_CURVE_COLOR, CURVE_WIDTH);
        DrawPolyline(canvas, TraceManualCurve(GetPoints()), LIVE_CURVE_COLOR, CURVE_WIDTH);
    } else {
        DrawPolyline(canvas, TraceCurve(*this, PointsOfCurve(*curve), m_offset), WIDGET_ACCENT, CURVE_WIDTH);
    }
}

void CFanCurveEditor::OnMouseUp(const MouseEvent&) {
    GetView().Invalidate();
    HideTooltip();
    m_settings.modified = true;
    if (GetOwnerContext()) {
        InvokeCallback(WIDGET_EVENT_CLICK);
    }
}

void CFanCurveEditor::OnWidthChanged() {
    CWidget::OnWidthChanged();
    m_pointsView.SetWidth(GetInnerView().Width());
}

void CFanCurveEditor::OnHeightChanged() {
    CWidget::OnHeightChanged();
    m_pointsView.SetHeight(GetInnerView().Height());
}
