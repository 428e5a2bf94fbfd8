// The left half of the favourites dialog: a button for each top-level page, and the tree of that page's questions.
#pragma once

#include "frontend/nodes/layout.h"

// `handler` hears of the click; the button's ITEM_PAGE_LINK names its form.
void AddPageButtons(UI_NODE& list, ItemHandler handler);

// Shows the form's tree in the panel, building it first if need be, and gives it the focus. `itemHandler` hears of the
// questions that the user picks.
void ShowTreePage(UI_NODE& panel, uint16_t formId, ItemHandler itemHandler);

// The view of the tree that is shown, or null.
CView* FindVisibleTree(const UI_NODE& panel);

// A node that shows the prompt of a question, for the tree and for the list beside it.
UI_NODE& AppendQuestionItem(UI_NODE& parent, const LAYOUT_NODE_RECORD& record, SETUP_CONTROL_RECORD& control,
                            ItemHandler handler);
