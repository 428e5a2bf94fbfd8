#pragma once

struct UI_NODE;

// Opens the list of languages below the given button.
void BuildLanguageList(const UI_NODE& button);

// While the list is open, the hint of its button would cover it.
bool IsLanguageListShown();
