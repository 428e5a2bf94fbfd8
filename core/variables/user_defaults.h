#pragma once

// Stores the current values as the user's own defaults. The boot orders are left out.
void SaveUserDefaults();
// Copies the user's defaults over the current values.
void RestoreUserDefaults();
