#pragma once

struct WidgetEvent;

// The callback of every widget that reports to its node; the owner context is the node's UI_NODE_INFO.
void NodeEventDispatcher(void* ownerContext, WidgetEvent& event);
