// The lines by which the graph and the editor draw a fan curve whose points are in pixels.
#pragma once

#include "gui/widget_base/widget.h"
#include "platform/protocols/fan_profile.h"

using CurvePoints = std::array<Point, FAN_CURVE_POINTS>;
using CurveLine = std::array<Point, FAN_CURVE_POINTS + 3>;

CurvePoints PointsOfCurve(const FAN_CURVE& curve);

// From the bottom left corner up to the first point's height, through the points, and level on to the right edge.
CurveLine TraceCurve(const CWidget& widget, const CurvePoints& points, Point offset);

// Reads PROP_GRAPH_PROFILE and the two offsets. True when the property was a profile.
bool ApplyCurveProperty(const PROPERTY_LIST_ENTRY& property, FAN_PROFILE_RECORD& profile, Point& offset);
