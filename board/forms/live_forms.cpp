#include "board/forms/live_forms.h"

#include <string>

#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/setup_services.h"
#include "platform/text.h"
#include "platform/uefi/hii.h"

namespace board {

EFI_HII_HANDLE gFormsHandle = nullptr;

namespace {

// Separated by ";".
std::string FormLanguages(EFI_HII_STRING_PROTOCOL& strings) {
    char languages[128]{};
    size_t size = sizeof(languages) - 1;
    strings.GetLanguages(&strings, gFormsHandle, languages, &size);
    return languages;
}

void SetTextIn(EFI_HII_STRING_PROTOCOL& strings, std::string_view language, EFI_STRING_ID id,
               std::u16string_view text) {
    strings.SetString(&strings, gFormsHandle, id, std::string(language).c_str(), std::u16string(text).c_str(), nullptr);
}

} // namespace

void SetFormText(EFI_STRING_ID id, std::u16string_view text) {
    auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
    if (strings == nullptr)
        return;
    const std::string languages = FormLanguages(*strings);
    for (std::string_view rest = languages; !rest.empty();)
        SetTextIn(*strings, TakeListItem(rest, ';'), id, text);
}

void SetFormNumber(EFI_STRING_ID id, EFI_STRING_ID format, uint64_t number) {
    auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
    if (strings == nullptr)
        return;
    const std::string languages = FormLanguages(*strings);
    for (std::string_view rest = languages; !rest.empty();) {
        const std::string language(TakeListItem(rest, ';'));
        char16_t text[64]{};
        size_t size = sizeof(text);
        if (!EFI_ERROR(strings->GetString(strings, language.c_str(), gFormsHandle, format, text, &size, nullptr)))
            SetTextIn(*strings, language, id, FormatText(text, number));
    }
}

void SetPassingFormText(EFI_STRING_ID id, std::u16string_view text) {
    auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
    if (strings == nullptr)
        return;
    PoolBytes stored;
    ReadVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, stored);
    const std::string wanted(stored.begin(), stored.end());
    const std::string languages = FormLanguages(*strings);
    const std::string_view language = FindBestLanguage(languages, wanted.c_str());
    SetTextIn(*strings, language.empty() ? "en-US" : language, id, text);
}

MutableByteSpan WorkingValue(const char16_t* name, const EFI_GUID& guid) {
    auto* setup = LocateProtocol<SETUP_SERVICES_PROTOCOL>();
    void* buffer = nullptr;
    size_t size = 0;
    if (setup == nullptr || EFI_ERROR(setup->FindCachedVariable(name, &guid, &buffer, &size)))
        return {};
    return {static_cast<uint8_t*>(buffer), size};
}

} // namespace board
