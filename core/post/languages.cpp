#include "core/post/languages.h"

#include "core/strings/hii_strings.h"
#include "platform/text.h"
#include "platform/variables.h"
#include "resources/strings/post.h"

LANGUAGE_ENTRY* gLanguageTable = nullptr;
size_t gLanguageCount = 0;

namespace {

constexpr std::string_view DEFAULT_LANGUAGE = "en-US";

// Owns what an entry points at.
struct LanguageTexts {
    PoolPtr<char[]> asciiCode;
    PoolString code;
    PoolString name;
};

PoolArray<LanguageTexts> gTexts;
PoolArray<LANGUAGE_ENTRY> gEntries;

void AddLanguage(std::string_view code) {
    LanguageTexts texts{MakePoolBuffer<char>(code.size() + 1), DuplicateText(code), nullptr};
    if (!texts.asciiCode || !texts.code) {
        return;
    }
    code.copy(texts.asciiCode.get(), code.size());
    texts.name = GetHiiStringWithFallback(ENGINE_PACKAGE, STRING_LANGUAGE_NAME, texts.code.get());
    if (!texts.name) {
        texts.name = DuplicateText(code);
    }
    const LANGUAGE_ENTRY entry{texts.asciiCode.get(), texts.code.get(), texts.name.get(), 0};
    if (texts.name && gTexts.Append(std::move(texts)) && !gEntries.Append(entry)) {
        gTexts.RemoveAt(gTexts.size() - 1);
    }
}

void AddLanguagesOf(const char16_t* variableName) {
    PoolBytes value;
    ReadVariable(variableName, EFI_GLOBAL_VARIABLE_GUID, value);
    std::string_view codes = BoundedText(std::span(reinterpret_cast<const char*>(value.data()), value.size()));
    while (!codes.empty()) {
        const std::string_view code = TakeListItem(codes, ';');
        if (!code.empty()) {
            AddLanguage(code);
        }
    }
}

void PublishTable() {
    gLanguageTable = gEntries.data();
    gLanguageCount = gEntries.size();
}

} // namespace

void LoadLanguageList() {
    gEntries.Reset();
    gTexts.Reset();
    PublishTable();

    AddLanguagesOf(u"PlatformLangCodes");
    if (gEntries.empty()) {
        AddLanguagesOf(u"PlatformLang");
    }
    if (gEntries.empty()) {
        AddLanguage(DEFAULT_LANGUAGE);
    }
    PublishTable();

    // A string goes into every language of the table, so the table must be complete first.
    for (LANGUAGE_ENTRY& entry : gEntries) {
        entry.nameId = NewHiiStringAllLanguages(gEngineHiiHandle, entry.name);
    }
}
