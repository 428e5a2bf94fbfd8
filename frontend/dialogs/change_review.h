// The dialogs that list changed settings: the review before a save, and the history of the last save.
#pragma once

// Lists what has changed since setup was entered and offers to save and reset.
void OpenChangeReview();

// The review's Ok button. When the engine refuses to save, setup goes on and nothing is written.
void SaveAndExitAction();

// Lists the lines of "BiosEventLog".
void ShowHistoryAction();
