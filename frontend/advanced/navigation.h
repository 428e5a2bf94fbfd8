// Moving between the form pages of the advanced mode. ShowFormPage and gShownPageIndex are in core/front_end.h.
#pragma once

#include "core/front_end.h"

#include <cstddef>
#include <cstdint>

struct NodeEvent;
struct SETUP_CONTROL_RECORD;
struct SETUP_PAGE_RECORD;
struct UI_NODE_INFO;

extern UI_NODE* gCurrentFormPageNode;

// Where the focus goes when the advanced mode is shown again after a change of many values, or after the simple mode.
extern const UI_NODE_INFO* gAdvancedFocusInfo;

// Appends a tab for each top-level page to the tab bar.
void BuildAdvancedTabs(UI_NODE& tabBar);

// Focuses, and so opens, the tab of a top-level form, without a transition.
void FocusTab(uint16_t formId);

// Makes the advanced mode the current page, opened at this page or, with null, at the first tab.
void EnterAdvancedMode(const SETUP_PAGE_RECORD* firstPage);
// ReturnToCurrentPage after many values have changed: the advanced mode expands the lists of its form page anew.
void ReturnToChangedPage();
// Shows a page, with its tab marked.
void OpenFormPage(uint16_t pageId);

// Shows the question's page with the focus on its row.
void ShowQuestion(const SETUP_CONTROL_RECORD& control);

// For the favourites tab: shows that page, and has Back lead to it from the pages that its rows open.
void ShowFavoritesPage();

// How many pages lie between the favourites page and the shown one, that included; 0 outside the favourites.
size_t FavoritesDepth();

// Shows the current page afresh, with its special rows expanded again. If it has gone, the nearest ancestor is shown.
void ReloadFormPage();

// Goes to the parent page. False on a top-level page.
bool ShowParentFormPage();

// The back row's button.
void BackAction();

// The row that gets the focus when the rows of its page are built anew.
void RememberFocusedRow(const UI_NODE& row);

// Every tab opens its own page again, with the focus on the first row.
void ForgetPageHistory();
void ResetNavigation();
