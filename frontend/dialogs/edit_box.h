#pragma once

#include "platform/uefi/types.h"

// Lets the user edit one line of text, modally. `buffer` has room for `maxLength` characters and a terminator, and
// stays as it is unless the result is true. Without a package the box shows its own title and prompt.
bool ShowEditBox(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID prompt, char16_t* buffer, size_t maxLength);
