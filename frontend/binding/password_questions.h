#pragma once

// The passwords behind PASSWORD questions: the engine's own, those of drives, and those of other drivers.

#include <span>

struct SETUP_CONTROL_RECORD;

bool IsDrivePassword(const SETUP_CONTROL_RECORD& question);
// The engine's and the drives' passwords are kept in capitals.
bool IgnoresPasswordCase(const SETUP_CONTROL_RECORD& question);

bool IsPasswordSet(const SETUP_CONTROL_RECORD& question);

// `password` is filled up with zeros to the question's maximum length and a terminator.
bool CheckQuestionPassword(const SETUP_CONTROL_RECORD& question, std::span<const char16_t> password);
// An empty password clears it. False when the drive or the question's driver has refused.
bool StoreQuestionPassword(const SETUP_CONTROL_RECORD& question, std::span<const char16_t> password);
