#pragma once

#include <span>

#include "platform/uefi/types.h"

// One byte of "SecureVarPresent".
enum class KeyDatabaseState : uint8_t { Missing, Custom, Factory, FactoryAndMore, TestKey };

// Counts the signatures of a key database; EFI_VOLUME_CORRUPTED when a list is malformed or there is none.
EFI_STATUS CountSignatureListEntries(std::span<const uint8_t> database, size_t& count);

// Handler of HOOK_AFTER_LOAD_DEFAULTS and HOOK_AFTER_LOAD_PREVIOUS: publishes where each key database came from.
void UpdateSecureVarPresent();
