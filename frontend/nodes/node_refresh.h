// Marks the nodes whose value or state may have changed. UpdateNodeTree then brings their widgets up to date.
#pragma once

struct UI_NODE;

// Marks every node of the tree that shows a value or has a state.
void RefreshNodeValues(UI_NODE* root);

// Marks what has changed in one statement row. Prompts are compared only on request.
enum class PromptRefresh { Skip, Include };
void RefreshStatementRow(UI_NODE& row, PromptRefresh prompts);

// The same for every row of a page or statement list.
void RefreshPageRows(UI_NODE* page);

// The node itself when it is a statement list, else the first list below it that is not hidden.
UI_NODE* FindStatementListNode(UI_NODE& node);

// RefreshNodeValues on the advanced and simple modes, the fan page and the favourites dialog.
void RefreshTreeValues();

// The same, and on the start page and its sub-pages; the live readings of the form page are asked for anew.
void RefreshAllTrees();

// Brings the current page up to date after a question has changed.
void RefreshAfterChange();
