// Rows that keep themselves up to date: questions with a refresh interval, and the memory readouts.
#pragma once

struct UI_NODE;

// Starts the countdown of a value or readout node, if its statement calls for one.
void StartRefreshCountdown(UI_NODE& node);

// One tick of the page timer. True when nodes were marked, so that the page needs UpdateNodeTree.
bool CheckRefreshCountdowns(UI_NODE& page);

// Asks at once for the live readings of a page that is shown anew, or whose language has changed: their drivers may not
// have given a text in this language yet. Their countdowns start again.
void RefreshLiveReadings(UI_NODE& page);
