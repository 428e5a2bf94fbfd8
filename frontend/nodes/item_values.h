// The values of layout items: what their widgets are given, and where what the user enters is kept.
#pragma once

#include "frontend/nodes/ui_node.h"

TypedValue ReadItemValue(UI_NODE& node);
TypedData BuildItemData(UI_NODE& node);

// Takes over a value that the item's widget has committed, within the limits of its content type.
void StoreItemValue(UI_NODE& node, const TypedValue& value);
