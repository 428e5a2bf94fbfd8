// One row of nodes for each statement: a container, a prompt, perhaps readouts, and a value.
#pragma once

#include "frontend/nodes/ui_node.h"

// Appends the row of a control, already styled. Null for a control that shows nothing, such as a check or a rule.
UI_NODE* BuildStatementRow(UI_NODE& list, SETUP_CONTROL_RECORD& control);

// Appends the rows of the entries that a special template stands for.
void BuildExpandedRows(UI_NODE& list, const SETUP_CONTROL_RECORD& origin);

// Appends the row that leads from a sub-page back to its parent.
void AddBackRow(UI_NODE& list, const SETUP_PAGE_RECORD& page);

// Chooses the widget, the styles and the look of a value node by its control.
void SetValueNodeStyle(UI_NODE& node);

// The view of a row that takes the focus, or null.
CView* FindRowFocusView(const UI_NODE& row);
