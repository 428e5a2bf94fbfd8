#pragma once

// What each variable's storage last handed over or was given. A driver may take every write of its varstore as a new
// configuration and act on it, so such a varstore is written only when the user's bytes differ from these.

#include <cstdint>
#include <span>

#include "platform/uefi/types.h"

// A varstore that is reached through its driver, or one that a formset brought at run time. The variables that the
// build declares as plain UEFI variables are the engine's own and are written at every save.
bool IsWrittenOnlyWhenChanged(uint32_t variableIndex);

// Remembers the whole value, or the part of it at `offset`; a part is noted only over a whole value that is known.
void NoteExchangedValue(uint32_t variableIndex, std::span<const uint8_t> value);
void NoteExchangedPart(uint32_t variableIndex, size_t offset, std::span<const uint8_t> part);
// After a read or a write that failed nothing is known of the variable.
void ForgetExchangedValue(uint32_t variableIndex);
// False while nothing is known of the variable.
bool MatchesExchangedValue(uint32_t variableIndex, std::span<const uint8_t> value);
bool IsExchangedValueKnown(uint32_t variableIndex);
// The variable table is built anew.
void ForgetExchangedValues();

// Reads the values of a formset that was found at run time from its driver again, which may have changed them since,
// unless one of them holds an edit that is not saved.
void RefreshDriverValues(EFI_HII_HANDLE handle);
