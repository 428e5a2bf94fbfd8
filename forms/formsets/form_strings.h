#pragma once

#include "platform/uefi/types.h"

// The width of an HII string in text-screen columns; 0 for a missing string.
size_t GetStringColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id);
// The width of its widest line.
size_t GetMultilineStringColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id);

// Sets a string in every platform language; id 0 makes a new one. Answers the id.
EFI_STRING_ID SetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char16_t* text);
