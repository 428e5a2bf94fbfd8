#pragma once

struct UI_NODE;

// Opens the list of languages below the given button.
void BuildLanguageList(const UI_NODE& button);
