// HII strings as the front end uses them. A string that does not exist reads as an empty text.
#pragma once

#include "platform/format.h"
#include "platform/pool.h"
#include "platform/uefi/types.h"

#include <string>

std::u16string ToText(const PoolString& text);

std::u16string HiiText(EFI_HII_HANDLE package, EFI_STRING_ID id);

// One of the driver's own strings.
std::u16string EngineText(EFI_STRING_ID id);

std::u16string WithoutColorEscapes(const std::u16string& text);

// Without leading and trailing blanks.
std::u16string TrimBlanks(std::u16string_view text);

// Sets the string in every language that its package has.
EFI_STATUS HiiSetStringInPackageLanguages(EFI_HII_HANDLE package, EFI_STRING_ID id, const char16_t* text);

// Sets the string, in every language of its package, to that language's text of `source`.
EFI_STATUS HiiCopyStringInPackageLanguages(EFI_HII_HANDLE package, EFI_STRING_ID id, EFI_STRING_ID source);

inline constexpr size_t HII_PRINT_MAX_CHARACTERS = 2048;

template <typename... Arguments>
EFI_STATUS HiiSetStringPrint(EFI_HII_HANDLE package, EFI_STRING_ID id, const char16_t* format,
                             const Arguments&... arguments) {
    const std::u16string text = FormatText(format, arguments...).substr(0, HII_PRINT_MAX_CHARACTERS);
    return HiiSetStringInPackageLanguages(package, id, text.c_str());
}
