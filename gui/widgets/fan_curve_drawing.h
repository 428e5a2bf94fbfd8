// The lines by which the graph and the editor draw a fan curve whose points are in pixels.
#pragma once

#include "gui/widget_base/widget.h"
#include "platform/protocols/fan_profile.h"

#include <vector>

using CurvePoints = std::array<Point, FAN_CURVE_POINTS>;
using CurveLine = std::vector<Point>;

CurvePoints PointsOfCurve(const FAN_CURVE& curve);

// From the left edge at the first point's height, through the points, and level on to the right edge. Below its first
// temperature a fan keeps the first duty, so the line does not reach down to the bottom.
CurveLine TraceCurve(const CWidget& widget, const CurvePoints& points, Point offset);

// Reads PROP_GRAPH_PROFILE and the two offsets. True when the property was a profile.
bool ApplyCurveProperty(const PROPERTY_LIST_ENTRY& property, FAN_PROFILE_RECORD& profile, Point& offset);
