#pragma once

#include "platform/uefi/types.h"

#include <span>

// The table owns the three texts. None is null.
struct LANGUAGE_ENTRY {
    char* asciiCode;
    char16_t* code;
    char16_t* name;       // the language's own name for itself
    EFI_STRING_ID nameId; // the same name, in every language of the engine's package
};

// A plain pointer and count, because the POST-screen override is handed their addresses.
extern LANGUAGE_ENTRY* gLanguageTable;
extern size_t gLanguageCount;

inline std::span<const LANGUAGE_ENTRY> Languages() {
    return {gLanguageTable, gLanguageCount};
}

// Builds the table from "PlatformLangCodes", else "PlatformLang", else "en-US".
void LoadLanguageList();
