#pragma once

#include <array>
#include <optional>

#include "core/variables/value_cache.h"

struct ENGINE_MESSAGE_RECORD;

// The values of SETUP_VARIABLE::CsmLaunch.
inline constexpr uint8_t CSM_LAUNCHED = 1;
inline constexpr uint8_t CSM_NOT_LAUNCHED = 2;

// Nothing when "Setup" cannot be read.
std::optional<uint8_t> ReadStoredCsmLaunch();

// The processor's own settings as setup found them, by processor model, for board code that wants to compare.
extern std::array<std::optional<PoolBytes>, 2> gCpuVariableSnapshots;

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
