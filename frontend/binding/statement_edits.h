// The road of a changed value back into the engine.
#pragma once

#include "frontend/nodes/ui_node.h"

// Does what the user asked of a statement: follows a link, runs an action, or stores the widget's new value, tells the
// question's driver and refreshes the page.
void ActivateStatement(UI_NODE& node, const TypedValue& value);
