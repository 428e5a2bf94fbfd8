// The values of DATE and TIME questions, which live in a variable, in the clock or in the wake-up timer.
#pragma once

#include <array>
#include <cstdint>

#include "platform/uefi/services.h"
#include "platform/uefi/types.h"

struct SETUP_CONTROL_RECORD;

// Both are indexed by DayOfWeek.
extern const std::array<EFI_STRING_ID, 7> gWeekdayStringIds;
extern const std::array<const char16_t*, 7> gWeekdayNames;

// 0 is Sunday, 6 Saturday.
uint8_t DayOfWeek(const EFI_TIME& date);

// A question that is kept in a variable fills only its own three fields.
EFI_STATUS GetDateTimeValue(const SETUP_CONTROL_RECORD& control, EFI_TIME& time);

// A field that is out of range for a variable keeps its present value.
EFI_STATUS SetDateTimeValue(const SETUP_CONTROL_RECORD& control, const EFI_TIME& time);

bool IsDateTimeKeptInVariable(const SETUP_CONTROL_RECORD& control);
