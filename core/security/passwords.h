#pragma once

#include "platform/pool.h"
#include "platform/protocols/engine_setup_variable.h"

struct SETUP_CONTROL_RECORD;

enum ACCESS_LEVEL : uint32_t {
    ACCESS_LEVEL_NONE = 0, // not checked yet
    ACCESS_LEVEL_USER = 1,
    ACCESS_LEVEL_ADMINISTRATOR = 2,
};

enum PASSWORD_STATE : uint32_t {
    PASSWORD_STATE_USER = 0x1,
    PASSWORD_STATE_ADMINISTRATOR = 0x2,
};

// Set once a boot, by the first check that passes.
extern ACCESS_LEVEL gAccessLevel;

// Also publishes the level in "SystemAccess".
EFI_STATUS SetAccessLevel(ACCESS_LEVEL level);

// The cached value when it has the right size, else the stored one of whatever size.
PoolBytes ReadEngineSetupVariable();

// QUIET_BOOT_OFF when the variable is too short to hold it.
QUIET_BOOT_MODE ReadQuietBootMode();

// PASSWORD_STATE bits for the passwords that are set.
uint32_t GetPasswordState();

// Handler of HOOK_ENCODE_PASSWORD: upper-cases and scrambles `size` bytes in place, the zeros after the text included.
void EncodePassword(char16_t* password, size_t size);

// A new buffer of `size` bytes, and a terminator, with the password in its stored form: all zeros for an empty one.
// Null when out of memory.
PoolString EncodePasswordCopy(const char16_t* password, size_t size);

// Whether a string or password question holds any text.
bool IsStringControlValueSet(const SETUP_CONTROL_RECORD& control);

// The prompts at POST and at setup entry. Neither returns after three wrong entries. True when a prompt was shown.
bool PostPasswordCheck();
void SetupPasswordCheck();

// Creates the engine's variable from the forms' defaults on the first boot, and fills one that is too short up to its
// full size with what it held.
EFI_STATUS InitializeSetupVariables();
