// The road of a value to its widget: from the engine's working values, or from a layout item.
#pragma once

#include "frontend/nodes/ui_node.h"

// Of any node of a statement's row.
std::u16string StatementHelp(const UI_NODE& node);

// The bytes that the node's display style formats; no value for content that has none.
TypedValue ReadNodeValue(UI_NODE& node);

// The options, range or length limits that go with the value.
TypedData BuildNodeData(UI_NODE& node);

// Disabled or hidden as the conditions of the node's statement say. Other nodes keep the state their owner gave them.
WidgetState ComputeNodeState(const UI_NODE& node);
