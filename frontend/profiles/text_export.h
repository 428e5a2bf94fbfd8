// The working values as a text that a person can read.
#pragma once

#include <string>

// A byte-order mark, the time, and a line "prompt [value]" for each setting of the board's own forms that is not
// suppressed. Empty when there is no such setting.
std::u16string BuildSettingsTextExport();
