#pragma once

// The advanced mode: the full setup screen, around the form pages.

struct UI_NODE;

extern UI_NODE* gAdvancedModeTree;

// Builds the screen, its tabs and its monitor panel.
void InitAdvancedMode();

// The parent of the form pages' nodes; null while there is no advanced mode.
UI_NODE* FormPageArea();

// Shows the help text of a statement row, or with null none.
void ShowHelpLine(const UI_NODE* row);

// F7
void ModeSwitchHotKey();
