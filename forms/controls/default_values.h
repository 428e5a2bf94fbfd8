#pragma once

// The defaults that the forms themselves declare.

#include "platform/uefi/types.h"

struct SETUP_CONTROL_RECORD;

// What a RESET_BUTTON does: loads one default store into every question on the control's page.
EFI_STATUS LoadDefaultStoreValues(const SETUP_CONTROL_RECORD& control, uint16_t defaultId);
