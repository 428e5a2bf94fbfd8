#include "gui/widgets/fan_curve_drawing.h"

#include "gui/widgets/widget_properties.h"

CurvePoints PointsOfCurve(const FAN_CURVE& curve) {
    CurvePoints points;
    for (size_t i = 0; i < points.size(); ++i) {
        points[i] = {static_cast<int32_t>(curve.Temperature[i]), static_cast<int32_t>(curve.Duty[i])};
    }
    return points;
}

CurveLine TraceCurve(const CWidget& widget, const CurvePoints& points, Point offset) {
    CurveLine line;
    line[0] = {offset.x, widget.GetInnerView().Height() - offset.y};
    line[1] = {offset.x, points.front().y + offset.y};
    std::transform(points.begin(), points.end(), line.begin() + 2, [offset](Point point) {
        return Point{point.x + offset.x, point.y + offset.y};
    });
    line.back() = {widget.GetView().Width() - offset.x, points.back().y + offset.y};
    return line;
}

bool ApplyCurveProperty(const PROPERTY_LIST_ENTRY& property, FAN_PROFILE_RECORD& profile, Point& offset) {
    const auto& [code, value] = property;
    if (code == PROP_GRAPH_OFFSET_X) {
        offset.x = value.AsInt();
    } else if (code == PROP_GRAPH_OFFSET_Y) {
        offset.y = value.AsInt();
    } else if (code == PROP_GRAPH_PROFILE && value.AsRecord<FAN_PROFILE_RECORD>()) {
        profile = *value.AsRecord<FAN_PROFILE_RECORD>();
        return true;
    }
    return false;
}
