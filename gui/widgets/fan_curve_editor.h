#pragma once

#include "gui/widgets/fan_curve_drawing.h"
#include "gui/widgets/fan_curve_point.h"

// The chart on which a fan's curve is shown and, in the manual mode, edited. Its children are the five points, of which
// the inner three can be dragged. Each release reports WIDGET_EVENT_CLICK. All curves here are in pixels.
class CFanCurveEditor final : public CWidget {
public:
    // The settings as they are being edited. `SavePoints` writes fan stop and type back into the profile.
    struct Settings {
        uint32_t mode = FAN_MODE_MANUAL;
        uint32_t fanId = 0;
        uint32_t type = 0;
        bool fanStop = false;  // the manual curve then starts along the bottom edge
        bool modified = false; // set by every release
    };

    explicit CFanCurveEditor(CView& parent);

    // Changes made through these two show after the view has been invalidated.
    Settings& GetSettings() { return m_settings; }
    FAN_PROFILE_RECORD& GetProfile() { return m_profile; }

    // Also shows or hides the points.
    void SetMode(uint32_t mode);
    FAN_CURVE GetPoints() const;
    // Places all five points at once, so none is pushed by a neighbour that has not moved yet.
    void MovePoints(const FAN_CURVE& curve);
    // Makes the points' positions the profile's manual curve.
    void SavePoints();
    // In the manual mode, moves the points back to that curve.
    void RestorePoints();

    void ApplyProperties(PropertyList properties) override;
    CView* GetContentView() override { return &m_pointsView; }
    void OnPaint(SkCanvas& canvas) override;
    void OnMouseUp(const MouseEvent& event) override;
    bool HandleKey(uint32_t) override { return false; }
    void OnMessage(GuiMessage message) override { GetView().PostMessageUp(message); }
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    CurveLine TraceManualCurve(const FAN_CURVE& curve) const;

    CView& m_pointsView;
    CFanCurvePoint& m_pointLayout;
    FAN_PROFILE_RECORD m_profile{};
    Settings m_settings;
    Point m_offset;
};
