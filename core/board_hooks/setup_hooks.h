#pragma once

#include "core/variables/value_cache.h"

struct ENGINE_MESSAGE_RECORD;

// HOOK_SETUP_ENTRY_CHECK
void CallSetupEntryNotify();

// HOOK_ADJUST_CONTROLS
void PickCpuVariableModel0();
void PickCpuVariableModel1();

// HOOK_SETUP_START: has the next save bring the CSM settings in line with Secure Boot.
void RegisterCsmPolicy();

// HOOK_LOAD_DEFAULTS
void LoadDefaultsHookDefault(ValueCache* defaults, const ENGINE_MESSAGE_RECORD* question);

// HOOK_AFTER_LOAD_DEFAULTS: puts what the TPM driver found back into the settings.
void ApplyTpmSetupState();

// HOOK_AFTER_SAVE
void CountSetupSaves();

// HOOK_BEFORE_EXIT_RESET
void ClearCmosFlagBeforeReset();
void DisableSataSsp();
