#pragma once

// Moves the edited values to storage, or replaces them by the stored ones or the defaults.

#include "core/variables/value_cache.h"

struct ENGINE_MESSAGE_RECORD;

inline constexpr EFI_GUID SETUP_SAVED_GUID = "F7AE935C-E0CF-42C6-A634-E92D73AEB107"_guid;
inline constexpr EFI_GUID BOOT_ORDER_CHANGED_GUID = "1B6BC809-C986-4937-934F-1EA58622FE50"_guid;
inline constexpr EFI_GUID SETUP_SAVE_FINISHED_GUID = "D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1"_guid;
inline constexpr EFI_GUID DEFAULTS_LOADED_GUID = "855FBEB3-0535-4A69-9B6C-2A90E5739707"_guid;
inline constexpr EFI_GUID PREVIOUS_VALUES_LOADED_GUID = "AD138458-C1BF-4D2A-A806-6DFDA004024F"_guid;

// The user has saved since setup was entered. Set by whoever calls SaveChanges.
extern bool gSettingsSaved;

// Writes every variable. On any error the user has been told and the unsaved edits are still in the cache, so the
// caller stays in setup: EFI_ABORTED when a NO_SUBMIT_IF refused the save, else the first failed write's status.
EFI_STATUS SaveChanges();

// Tells the user that some settings were not stored, and why.
void ShowSaveFailure(EFI_STATUS status);

// EFI_ABORTED when the user says no.
EFI_STATUS LoadPreviousValues(bool confirm);
// Asks `question` first, if there is one.
void LoadDefaults(const ValueCache& defaults, const ENGINE_MESSAGE_RECORD* question);

// The prompts of the text-mode application; each answers whether the user agreed and the step was taken.
bool SaveChangesWithConfirm(const ENGINE_MESSAGE_RECORD& question);
bool SaveChangesAndResetPrompt();
bool ExitWithoutSavingPrompt();
