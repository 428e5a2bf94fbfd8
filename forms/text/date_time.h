// The values of DATE and TIME questions, which live in a variable, in the clock or in the wake-up timer.
#pragma once

#include <cstdint>

#include "platform/calendar.h"
#include "platform/uefi/services.h"
#include "platform/uefi/types.h"

struct SETUP_CONTROL_RECORD;

// A question that is kept in a variable fills only its own three fields.
EFI_STATUS GetDateTimeValue(const SETUP_CONTROL_RECORD& control, EFI_TIME& time);

// A field that is out of range for a variable keeps its present value.
EFI_STATUS SetDateTimeValue(const SETUP_CONTROL_RECORD& control, const EFI_TIME& time);

bool IsDateTimeKeptInVariable(const SETUP_CONTROL_RECORD& control);
