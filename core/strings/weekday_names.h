// The names of the days of the week, which the clock and the date controls show.
#pragma once

#include <array>

#include "platform/calendar.h"
#include "platform/uefi/types.h"
#include "resources/strings/text_mode.h"

// Indexed by DayOfWeek.
inline constexpr std::array<EFI_STRING_ID, DAYS_IN_WEEK> WEEKDAY_STRING_IDS = {
    STRING_SUNDAY, STRING_MONDAY, STRING_TUESDAY, STRING_WEDNESDAY, STRING_THURSDAY, STRING_FRIDAY, STRING_SATURDAY};
