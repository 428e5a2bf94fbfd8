// The nodes of the fan page that its logic needs to find, and the routines that its widgets call.
#pragma once

#include "frontend/nodes/layout.h"

namespace fan_page {

inline constexpr NodeName CHART{40963, 43011};
inline constexpr NodeName CHART_DIMMED{40964, 43012};
inline constexpr NodeName FAN_SELECTOR{40966, 43014}; // a button for each fan, in the order of FANS
inline constexpr NodeName TYPE_PANEL{40971, 43019};
inline constexpr NodeName TYPE_SWITCH{40972, 43020};
inline constexpr NodeName CURVE_AREA{40973, 43021}; // an editor for each fan, likewise
inline constexpr NodeName MODE_SLIDER{40976, 43024};
inline constexpr NodeName FAN_STOP_BOX{40982, 43030};
inline constexpr NodeName FAN_STOP_LABEL{40983, 43031};
inline constexpr NodeName UNDO_BUTTON{40985, 43033};
inline constexpr NodeName APPLY_BUTTON{40986, 43080};

// By FAN_MODE.
inline constexpr NodeName MODE_BUTTONS[] = {
    {40977, 43025}, {40978, 43026}, {40979, 43027}, {40981, 43029}, {40980, 43028},
};

// Each fan button's Number is its place in FANS, and each mode button's its FAN_MODE.
NodePtr BuildFanPage();

void OnOptimizeAll();
void OnFanSelectorEvent(const NodeEvent& event);
void OnFanTypeSwitch(const NodeEvent& event);
void OnFanModeButton(const NodeEvent& event);
void OnFanCurveEdited();
void OnFanStopToggle();
void OnFanUndo();
void OnFanApply();
void OnFanPageExit();

} // namespace fan_page
