#pragma once

#include "platform/protocols/key_code_input.h"

// The keyboard on the console-in handle; null when the console driver offers none.
KEY_CODE_INPUT_PROTOCOL* FindKeyCodeInput();

// Reads one key; a report of modifiers alone gives EFI_NOT_READY.
EFI_STATUS ReadKeyCode(KEY_CODE_INPUT_PROTOCOL& input, KEY_CODE_RECORD& key);

// Takes the first waiting key and drops the rest, so that a held key does not queue up repeats.
EFI_STATUS TakeKeyCode(KEY_CODE_INPUT_PROTOCOL& input, KEY_CODE_RECORD& key);

// Sleeps until ConIn has a key and leaves it unread. Above application priority it only pauses.
void WaitForConsoleKey();

// Waits for the next key of ConIn, at any priority. 0 for a key without a character.
char16_t ReadConsoleCharacter();

// Throws away the keys that wait in ConIn, when there is one.
void ResetConsoleInput();
