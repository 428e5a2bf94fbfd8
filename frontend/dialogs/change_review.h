// The dialogs that list changed settings: the review before a save, and the history of the last save.
#pragma once

// Lists what has changed since setup was entered and offers to save and reset.
void OpenChangeReview();

// Lists the lines of "BiosEventLog".
void ShowHistoryAction();
