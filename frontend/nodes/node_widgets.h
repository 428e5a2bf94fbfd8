// Creates the widgets of nodes and keeps them up to date.
#pragma once

#include <cstddef>
#include <span>

struct UI_NODE;

// Creates, configures and fills every widget of the subtree that does not exist yet. Its parent must have one.
void CreateNodeTreeWidgets(UI_NODE& node);

// Does what the dirty levels of the subtree ask for, and clears them.
void UpdateNodeTree(UI_NODE* root);

// Enters the subtree's widgets into the focus order, in the order of the nodes.
void RegisterNodeTreeFocus(UI_NODE& root);

// Each does nothing for a node without a widget.
void UpdateNodeState(UI_NODE& node);
void UpdateNodeValueText(UI_NODE& node);
void RefreshNode(UI_NODE& node);
// Marks the button that stands for the choice made among its neighbours; the mark stays while the focus moves on.
void SetNodeSelected(UI_NODE& button, bool selected);
// Marks the chosen one of the buttons (none for an index beyond them), and greys the button that goes on with the
// choice while there is none.
void ShowChoice(std::span<UI_NODE* const> buttons, size_t chosen, UI_NODE& goOn);
