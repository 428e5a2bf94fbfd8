#pragma once

// The options of the special list controls, which exist only at run time. A builder that runs out of memory leaves
// the control as it was.

#include "forms/controls/control_copy.h"

// One option for each language. The control moves to the engine's own string package.
void BuildLanguageOptionList(ControlCopy& control);

// One option for each entry that is not hidden, then "Disabled". The entry at `currentIndex` is the default.
void BuildBootOptionOptionList(ControlCopy& control, uint16_t currentIndex);
void BuildDriverOptionOptionList(ControlCopy& control, uint16_t currentIndex);
// The same for the devices of the current legacy option; the question is pointed at that option's group.
void BuildBbsDeviceOptionList(ControlCopy& control, uint16_t currentIndex);

// A string of that package with the name of the option at `index` in its list; 0xFFFF on failure.
EFI_STRING_ID GetBootOptionNameToken(EFI_HII_HANDLE handle, size_t index);
EFI_STRING_ID GetDriverOptionNameToken(EFI_HII_HANDLE handle, size_t index);

// Forgets the names' string ids when setup ends.
void ResetOptionNameTokens();
