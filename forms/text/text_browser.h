// What the rest of the engine needs of the text-mode forms browser.
#pragma once

#include <cstdint>
#include <optional>

// Selects the text mode of gScreenColumns by gScreenRows, and the frame layout that suits it.
void ApplySetupLayoutMetrics();

// Puts the version and the year into the title and version lines, in every language.
void FormatSetupTitleStrings();

// A handler of HOOK_ADJUST_CONTROLS: keeps the date, time and numeric controls from drawing over the graphical setup
// and from storing what its widgets store.
void PatchTextControlMethods();

// The page that the text-mode application shows; nothing while there is no such application.
std::optional<uint32_t> GetTextBrowserPageIndex();

// Destroys the text-mode application, if there is one.
void CloseTextBrowser();

// For a tear-down beneath a text-mode application whose loop is still running further up: the object stays, and an
// exit that was asked of it is taken back.
void KeepTextBrowserRunning();

// Has the text-mode application, if there is one, draw everything again, as after a change of language.
void RequestTextBrowserRedraw();
