// Rows that keep themselves up to date: questions with a refresh interval, and the memory readouts.
#pragma once

struct UI_NODE;

// Starts the countdown of a value or readout node, if its statement calls for one.
void StartRefreshCountdown(UI_NODE& node);

// One tick of the page timer. True when nodes were marked, so that the page needs UpdateNodeTree.
bool CheckRefreshCountdowns(UI_NODE& page);
