#pragma once

#include "platform/pool.h"
#include "platform/protocols/key_code_input.h"
#include "platform/protocols/post_boxes.h"

// A Key#### variable whose boot option is still the one that it was made for.
struct HOTKEY_BOOT_ENTRY {
    POST_KEY_ENTRY key;
    uint16_t optionNumber;
    uint32_t optionCrc;
};

extern PoolArray<HOTKEY_BOOT_ENTRY> gHotKeyBootEntries;

// Announces hot-key support to the operating system and reads all hot keys.
void LoadHotKeyBootEntries();

// Skips a variable that is malformed or out of date.
void AddHotKeyBootEntry(const char16_t* variableName);

const HOTKEY_BOOT_ENTRY* FindHotKeyBootEntry(const KEY_CODE_RECORD& key);
