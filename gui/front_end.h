#pragma once

#include <cstddef>
#include <cstdint>

// What the toolkit asks of the front end, which defines all of it.

// Called once per main-loop turn: when `gPageRebuildPending` is set, shows the current page again and clears the flag.
void ShowPendingPage();

// Called once per main-loop turn, after the page: takes in the forms that other drivers published or withdrew. A
// modal loop never calls it, so a dialog keeps the tables that it was opened with.
void ApplyEngineChanges();

// While a modal dialog runs: makes `row` the choice of the popup list, ends the modal loop and returns true.
bool TakeModalListChoice(uint16_t row);

// Shows "ERROR" / "Invalid Input Range" modally, then the page again with the focus on the field of this owner.
void ShowInvalidInputMessage(void* ownerContext);
// The same for a text shorter than its field takes, saying how many characters it needs.
void ShowTextTooShortMessage(void* ownerContext, size_t minimumLength);

// Shows the warning that a text area takes no further line, and returns at once.
void ShowLineLimitMessage();

// Whether the owner of a password field wants the whole password on Enter. The others collect it key by key.
bool WantsPasswordOnEnter(void* ownerContext);

// Refreshes the state of the shown page's background picture, which is the first image on its first-child chain.
void RefreshPageBackground();
