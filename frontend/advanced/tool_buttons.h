#pragma once

// The handlers of the CONTENT_TOOL_BUTTON nodes in the header and the bottom bar. They also hear of the pointer.

struct NodeEvent;

void HotKeysButtonAction(const NodeEvent& event);
void LanguageButtonAction(const NodeEvent& event);

// Shows a card above the bottom bar's right end until the pointer or the focus leaves the button.
void FaqButtonAction(const NodeEvent& event);
