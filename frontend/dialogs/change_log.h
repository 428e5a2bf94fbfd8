// The settings that differ from those at setup entry, and their log in "BiosEventLog".
#pragma once

#include "core/variables/value_cache.h"

#include <string>
#include <vector>

inline constexpr char16_t CHANGE_LOG_VARIABLE_NAME[] = u"BiosEventLog";

// Takes the values that changes are measured against. Only the first call of a boot does.
void CaptureEntryValues();

// One line "prompt [old]->[new]" for each changed question. The lines also go into the pending log, under the time.
std::vector<std::u16string> CollectSettingChanges();

// Replaces "BiosEventLog" by the pending log, if there is one, and empties that.
void WritePendingChangeLog();

// The lines of "BiosEventLog", time stamps included.
std::vector<std::u16string> ReadChangeLog();
