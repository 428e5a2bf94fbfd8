// A fan curve in its three units: duties of 0 to 255, per cent, and the pixels of a chart.
#pragma once

#include "platform/protocols/fan_profile.h"

// The points of a manual curve that the user sets; the first and the last are fixed.
enum : size_t { FAN_POINT_LOWER = 1, FAN_POINT_MIDDLE = 2, FAN_POINT_UPPER = 3 };

uint32_t PercentToDuty(uint32_t percent);
uint32_t DutyToPercent(uint32_t duty);

// The chart runs from 0 to 100 degrees rightwards and from 100 to 0 per cent downwards.
FAN_CURVE CurveToPixels(const FAN_CURVE& curve, int32_t width, int32_t height);
FAN_CURVE PixelsToCurve(const FAN_CURVE& pixels, int32_t width, int32_t height);

// The record with all five curves in pixels, as the chart widgets take it.
FAN_PROFILE_RECORD RecordToPixels(FAN_PROFILE_RECORD record, int32_t width, int32_t height);
