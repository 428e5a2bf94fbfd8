#include "core/strings/hii_strings.h"

#include "core/post/languages.h"
#include "forms/formsets/formsets.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "platform/variables.h"

EFI_HII_FONT_PROTOCOL* gHiiFont = nullptr;
EFI_HII_STRING_PROTOCOL* gHiiString = nullptr;
EFI_HII_DATABASE_PROTOCOL* gHiiDatabase = nullptr;
EFI_HII_CONFIG_ROUTING_PROTOCOL* gHiiConfigRouting = nullptr;
EFI_HII_HANDLE gEngineHiiHandle = nullptr;
LanguageCode gCachedPlatformLanguage{};

namespace {

constexpr EFI_GUID OLD_UNICODE_COLLATION_GUID = "1D85CD7F-F43D-11D2-9A0C-0090273FC14D"_guid;
constexpr char ENGLISH[] = "en-US";
constexpr size_t USUAL_STRING_LENGTH = 128;

// Pixels for each UCS-2 code; 0 until it has been measured.
PoolPtr<uint8_t[]> gGlyphWidths;

template <typename Protocol>
bool Locate(Protocol*& protocol) {
    protocol = LocateProtocol<Protocol>();
    return protocol != nullptr;
}

EFI_HII_HANDLE ResolvePackage(EFI_HII_HANDLE packageList) {
    return packageList == ENGINE_PACKAGE ? gEngineHiiHandle : packageList;
}

template <typename Text>
LanguageCode ToLanguageCode(Text text) {
    LanguageCode code{};
    CopyText(code, text);
    return code;
}

LanguageCode ReadStoredLanguage() {
    PoolBytes stored;
    ReadVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, stored);
    return ToLanguageCode(BoundedText(std::span(reinterpret_cast<const char*>(stored.data()), stored.size())));
}

const char* CachedPlatformLanguage() {
    if (gCachedPlatformLanguage.front() == '\0')
        gCachedPlatformLanguage = ReadStoredLanguage();
    return gCachedPlatformLanguage.data();
}

LanguageCode FirstPackageLanguage(EFI_HII_HANDLE packageList) {
    const PoolArray<char> languages = ReadPackageLanguages(packageList);
    std::string_view list = BoundedText(languages);
    return ToLanguageCode(TakeListItem(list, ';'));
}

// GetString with fallbacks: `language` unless it is empty, the stored platform language, English, the package's first.
EFI_STATUS ReadHiiStringInLanguage(EFI_HII_HANDLE packageList, EFI_STRING_ID id, const char* language, size_t& size,
                                   char16_t* buffer) {
    EFI_STATUS status = EFI_NOT_FOUND;
    const auto foundIn = [&, capacity = size](const char* code) {
        if (*code == '\0')
            return false;
        size = capacity;
        status = gHiiString->GetString(gHiiString, code, packageList, id, buffer, &size, nullptr);
        return !EFI_ERROR(status) || status == EFI_BUFFER_TOO_SMALL;
    };
    if (!foundIn(language) && !foundIn(ReadStoredLanguage().data()) && !foundIn(ENGLISH))
        foundIn(FirstPackageLanguage(packageList).data());
    return status;
}

// Reads a string whose size is known into a new buffer.
EFI_STATUS ReadIntoNewBuffer(EFI_HII_HANDLE packageList, EFI_STRING_ID id, const char* language, size_t& size,
                             PoolString& buffer) {
    buffer = MakePoolBuffer<char16_t>(size / sizeof(char16_t) + 1);
    if (buffer == nullptr)
        return EFI_OUT_OF_RESOURCES;
    return ReadHiiStringInLanguage(packageList, id, language, size, buffer.get());
}

// Gives the string the text in every language but one. Languages that the package lacks are passed over.
void SetInOtherLanguages(EFI_HII_HANDLE packageList, EFI_STRING_ID id, const LANGUAGE_ENTRY& done,
                         const char16_t* text) {
    for (const LANGUAGE_ENTRY& language : Languages()) {
        if (&language != &done)
            SetStringForLanguage(packageList, id, language.code, text);
    }
}

// 0 for a glyph that the font lacks; nothing when the font cannot be asked.
std::optional<uint8_t> MeasureGlyph(char16_t character) {
    if (gGlyphWidths[character] != 0)
        return gGlyphWidths[character];
    EFI_IMAGE_OUTPUT* image = nullptr;
    if (EFI_ERROR(gHiiFont->GetGlyph(gHiiFont, character, nullptr, &image, nullptr)))
        return std::nullopt;
    if (image != nullptr) {
        gGlyphWidths[character] = static_cast<uint8_t>(image->Width);
        FreePoolAndNull(&image->Image.Bitmap);
        FreePoolAndNull(&image);
    }
    return gGlyphWidths[character];
}

} // namespace

EFI_STATUS LocateHiiProtocols() {
    const bool found = Locate(gHiiFont) && Locate(gHiiDatabase) && Locate(gHiiString) &&
                       (gHiiConfigRouting != nullptr || Locate(gHiiConfigRouting));
    return found ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS LocateUnicodeCollation(EFI_UNICODE_COLLATION2_PROTOCOL*& collation) {
    if (!Locate(collation))
        collation = LocateProtocol<EFI_UNICODE_COLLATION2_PROTOCOL>(OLD_UNICODE_COLLATION_GUID);
    return collation != nullptr ? EFI_SUCCESS : EFI_NOT_FOUND;
}

PoolArray<char> ReadPackageLanguages(EFI_HII_HANDLE packageList) {
    PoolArray<char> languages;
    size_t size = USUAL_STRING_LENGTH;
    EFI_STATUS status = EFI_BUFFER_TOO_SMALL;
    while (status == EFI_BUFFER_TOO_SMALL && size > languages.size() && languages.Resize(size))
        status = gHiiString->GetLanguages(gHiiString, packageList, languages.data(), &size);
    if (EFI_ERROR(status))
        languages.Reset();
    return languages;
}

PoolString GetHiiStringWithFallback(EFI_HII_HANDLE packageList, EFI_STRING_ID id, const char16_t* language) {
    if (EFI_ERROR(LocateHiiProtocols()))
        return nullptr;
    const LanguageCode code =
        language != nullptr ? ToLanguageCode(TextView(language)) : ToLanguageCode(TextView(CachedPlatformLanguage()));

    // Every GetString searches the package from its start, so most strings should take only one.
    char16_t text[USUAL_STRING_LENGTH];
    size_t size = sizeof(text);
    const EFI_STATUS status = ReadHiiStringInLanguage(ResolvePackage(packageList), id, code.data(), size, text);
    if (status == EFI_INVALID_PARAMETER)
        return DuplicateText(u"");
    if (status != EFI_BUFFER_TOO_SMALL)
        return EFI_ERROR(status) ? nullptr : DuplicateText(BoundedText(text));

    PoolString longText;
    if (EFI_ERROR(ReadIntoNewBuffer(ResolvePackage(packageList), id, code.data(), size, longText)))
        return nullptr;
    return longText;
}

PoolString GetEngineString(EFI_STRING_ID id) {
    return GetHiiStringWithFallback(ENGINE_PACKAGE, id);
}

EFI_STATUS HiiGetStringWithRetry(EFI_HII_HANDLE packageList, EFI_STRING_ID id, size_t& size, PoolString& buffer) {
    if (const EFI_STATUS status = LocateHiiProtocols(); EFI_ERROR(status))
        return status;
    if (buffer == nullptr)
        size = 0;
    const EFI_STATUS status = ReadHiiStringInLanguage(ResolvePackage(packageList), id, "", size, buffer.get());
    if (status != EFI_BUFFER_TOO_SMALL)
        return status;
    return ReadIntoNewBuffer(ResolvePackage(packageList), id, "", size, buffer);
}

EFI_STRING_ID SetStringForLanguage(EFI_HII_HANDLE packageList, EFI_STRING_ID id, const char16_t* language,
                                   const char16_t* text) {
    if (text == nullptr || EFI_ERROR(LocateHiiProtocols()))
        return INVALID_STRING_ID;
    packageList = ResolvePackage(packageList);
    const PoolArray<char> supported = ReadPackageLanguages(packageList);
    const LanguageCode wanted = ToLanguageCode(TextView(language));
    const LanguageCode best = ToLanguageCode(FindBestLanguage(BoundedText(supported), wanted.data()));
    if (best.front() == '\0')
        return INVALID_STRING_ID;

    const EFI_STATUS status =
        id != 0 ? gHiiString->SetString(gHiiString, packageList, id, best.data(), text, nullptr)
                : gHiiString->NewString(gHiiString, packageList, &id, best.data(), nullptr, text, nullptr);
    return EFI_ERROR(status) ? INVALID_STRING_ID : id;
}

EFI_STRING_ID NewHiiStringAllLanguages(EFI_HII_HANDLE packageList, const char16_t* text) {
    if (Languages().empty())
        return SetStringForLanguage(packageList, 0, u"en-US", text);

    EFI_STRING_ID id = INVALID_STRING_ID;
    for (const LANGUAGE_ENTRY& language : Languages()) {
        if (id != INVALID_STRING_ID && SetStringForLanguage(packageList, id, language.code, text) == id)
            continue;
        // Either no language has the string yet, or this one numbers its strings differently.
        const EFI_STRING_ID created = SetStringForLanguage(packageList, 0, language.code, text);
        if (created == INVALID_STRING_ID)
            continue;
        if (std::exchange(id, created) != INVALID_STRING_ID) {
            SetInOtherLanguages(packageList, id, language, text);
            break;
        }
    }
    return id;
}

size_t GetStringDisplayWidth(const char16_t* text) {
    if (text == nullptr || (gHiiFont == nullptr && EFI_ERROR(LocateHiiProtocols())))
        return 0;
    if (gGlyphWidths == nullptr)
        gGlyphWidths = MakePoolBuffer<uint8_t>(size_t{UINT16_MAX} + 1);
    if (gGlyphWidths == nullptr)
        return 0;

    size_t pixels = 0;
    for (const char16_t character : TextView(text)) {
        auto width = MeasureGlyph(character);
        if (width == 0)
            width = MeasureGlyph(u' ');
        if (!width)
            break;
        pixels += *width;
    }
    return pixels / EFI_GLYPH_WIDTH * DISPLAY_WIDTH_PER_COLUMN;
}

void FreeGlyphWidthTable() {
    gGlyphWidths.reset();
}

EFI_STATUS GetFormsetTitleIds(EFI_HII_HANDLE hiiHandle, const EFI_GUID& guid, EFI_STRING_ID& title,
                              EFI_STRING_ID& help) {
    const FORMSET_ENTRY* entry = FindFormsetByHandle(hiiHandle);
    const PACKAGE_FORMSET* read = entry != nullptr ? entry->FindByGuid(guid) : nullptr;
    if (read == nullptr)
        return EFI_INVALID_PARAMETER;
    const auto formset = ReadOpcode<EFI_IFR_FORM_SET>(read->FormSet);
    title = formset.FormSetTitle;
    help = formset.Help;
    return EFI_SUCCESS;
}
