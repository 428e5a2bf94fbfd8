#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/pool.h"
#include "platform/uefi/hii.h"

extern EFI_HII_FONT_PROTOCOL* gHiiFont;
extern EFI_HII_STRING_PROTOCOL* gHiiString;
extern EFI_HII_DATABASE_PROTOCOL* gHiiDatabase;
extern EFI_HII_CONFIG_ROUTING_PROTOCOL* gHiiConfigRouting;

// The driver's own package list.
extern EFI_HII_HANDLE gEngineHiiHandle;
// Stands for gEngineHiiHandle in the routines below.
inline const EFI_HII_HANDLE ENGINE_PACKAGE = reinterpret_cast<EFI_HII_HANDLE>(~uintptr_t{0});

inline constexpr EFI_STRING_ID INVALID_STRING_ID = 0xFFFF;

using LanguageCode = std::array<char, 40>;
// The language of look-ups that name none: "PlatformLang" as first read, until the front end switches it.
extern LanguageCode gCachedPlatformLanguage;

EFI_STATUS LocateHiiProtocols();
EFI_STATUS LocateUnicodeCollation(EFI_UNICODE_COLLATION2_PROTOCOL*& collation);

// The package's languages, separated by ";"; empty when they cannot be read.
PoolArray<char> ReadPackageLanguages(EFI_HII_HANDLE packageList);

// The string in the given language, else the platform's, else English, else the package's first. A string that does
// not exist gives null or an empty text.
PoolString GetHiiStringWithFallback(EFI_HII_HANDLE packageList, EFI_STRING_ID id, const char16_t* language = nullptr);
// One of the driver's own strings.
PoolString GetEngineString(EFI_STRING_ID id);
// Reads in the stored platform language into a buffer of `size` bytes, which is replaced when it is too small.
EFI_STATUS HiiGetStringWithRetry(EFI_HII_HANDLE packageList, EFI_STRING_ID id, size_t& size, PoolString& buffer);

// Sets the string, or with id 0 creates one, in the package's best match for the language. Returns its id, or
// INVALID_STRING_ID.
EFI_STRING_ID SetStringForLanguage(EFI_HII_HANDLE packageList, EFI_STRING_ID id, const char16_t* language,
                                   const char16_t* text);
// A new string that has this text in every language of the language table; INVALID_STRING_ID on failure.
EFI_STRING_ID NewHiiStringAllLanguages(EFI_HII_HANDLE packageList, const char16_t* text);

// GetStringDisplayWidth counts this much for each narrow column.
inline constexpr size_t DISPLAY_WIDTH_PER_COLUMN = 19;
size_t GetStringDisplayWidth(const char16_t* text);
void FreeGlyphWidthTable();

// The title and help of the formset with that GUID in the handle's package. EFI_INVALID_PARAMETER when no loaded
// package of the handle has it.
EFI_STATUS GetFormsetTitleIds(EFI_HII_HANDLE hiiHandle, const EFI_GUID& guid, EFI_STRING_ID& title,
                              EFI_STRING_ID& help);
