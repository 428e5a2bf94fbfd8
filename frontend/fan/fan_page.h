// The page on which the fan curves are edited.
#pragma once

struct NodeEvent;
struct UI_NODE;

extern UI_NODE* gFanPageTree;

// The handler of the buttons that lead to the page; a tool button also reports the pointer to it.
void OpenFanPage(const NodeEvent& event);

// F6: opens the page from the advanced or the simple mode.
void FanPageHotKey();
