#pragma once

// The live readings on the right of the advanced mode.

struct NodeEvent;
struct UI_NODE;

// Appends the groups of readings.
void BuildMonitorPanel(UI_NODE& rows);

// The panel's timer. Each call takes one reading, and the call after the last shows them all.
void RefreshMonitorPanel(const NodeEvent& event);
