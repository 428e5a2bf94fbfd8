#pragma once

// The language in which the screens read their strings.

// Has all strings read in the language of the working value from now on. True when that is another one.
bool AdoptWorkingLanguage();

// The language to which leaving without a save goes back: that of the first entry, and then that of each save.
void RememberEntryLanguage();
void RememberSavedLanguage();
// True when that is another one than the present.
bool RestoreSavedLanguage();
