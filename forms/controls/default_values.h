#pragma once

// The defaults that the forms themselves declare.

#include "core/variables/value_cache.h"

inline constexpr uint16_t DEFAULT_ID_STANDARD = 0;
inline constexpr uint16_t DEFAULT_ID_MANUFACTURING = 0x20;

// A cache of the stored values in which every question of another driver's varstore has its standard default, or with
// EFI_IFR_OPTION_DEFAULT_MFG in `flags` its manufacturing default.
EFI_STATUS CollectControlDefaults(ValueCache& cache, uint32_t flags);

// Only questions of 1, 2, 4 or 8 bytes keep the values of the default stores beyond the standard and manufacturing one.
bool KeepsExtraDefaults(const SETUP_CONTROL_RECORD& control);

// What a RESET_BUTTON does: loads one default store into every question on the control's page.
EFI_STATUS LoadDefaultStoreValues(const SETUP_CONTROL_RECORD& control, uint16_t defaultId);
