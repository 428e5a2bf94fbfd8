// The start page with its five tiles, and the boot-order and BBS menu pages behind it.
#pragma once

struct UI_NODE;

extern UI_NODE* gStartPageTree;
extern UI_NODE* gBootOrderPageTree;
extern UI_NODE* gBbsMenuTree;

void BuildStartPage();
void BuildBootOrderPage();
void BuildBbsMenuPage();

// Writes "FPLayoutOrder", once in a run.
void SaveStartPageOrder();

void ShowBootOrderPage();
void ShowBbsMenuPage();
