#pragma once

// What the toolkit asks of the front end, which defines all of it.

// Called once per main-loop turn: when `gPageRebuildPending` is set, shows the current page again and clears the flag.
void ShowPendingPage();
