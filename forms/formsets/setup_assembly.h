#pragma once

// Joins the build-time setup data with the formsets that the HII database holds now.
//
// Page, control and variable records stay where they are from AssembleSetupData to ResetSetupDataTables, whichever
// formsets come and go meanwhile.

#include "platform/uefi/types.h"

inline constexpr EFI_GUID SECURE_BOOT_SETUP_GUID = "7B59104A-C00D-4158-87FF-F04D6396A915"_guid;

// Starts from the image each time. On failure the tables are those of the image.
EFI_STATUS AssembleSetupData();

// Everything that precedes the first page: assembles the data, opens the forms, builds the default caches, loads the
// current values (the defaults for variables that are not stored) and lets the drivers retrieve theirs.
EFI_STATUS OpenSetupForms();

// Back to the image's tables; closes the refresh events and stops listening for package changes.
void ResetSetupDataTables();
