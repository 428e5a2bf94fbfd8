#include "frontend/texts.h"

#include "core/strings/hii_strings.h"
#include "core/text/color_escapes.h"
#include "platform/protocol.h"
#include "platform/text.h"

#include <algorithm>

std::u16string ToText(const PoolString& text) {
    return std::u16string(TextView(text));
}

std::u16string HiiText(EFI_HII_HANDLE package, EFI_STRING_ID id) {
    if (package == nullptr || id == 0 || id == INVALID_STRING_ID) {
        return {};
    }
    return ToText(GetHiiStringWithFallback(package, id));
}

std::u16string EngineText(EFI_STRING_ID id) {
    return HiiText(gEngineHiiHandle, id);
}

std::u16string WithoutColorEscapes(const std::u16string& text) {
    return ToText(StripColorEscapes(text.c_str()));
}

std::u16string TrimBlanks(std::u16string_view text) {
    const size_t first = text.find_first_not_of(u' ');
    if (first == text.npos) {
        return {};
    }
    return std::u16string(text.substr(first, text.find_last_not_of(u' ') + 1 - first));
}

namespace {

// Calls `visit` with each language of the package, as ASCII, and stops at the first that fails.
template <typename Visit>
EFI_STATUS ForEachPackageLanguage(EFI_HII_HANDLE package, Visit visit) {
    if (gHiiString == nullptr) {
        return EFI_NOT_FOUND;
    }
    char none = '\0';
    size_t size = 0;
    EFI_STATUS status = gHiiString->GetLanguages(gHiiString, package, &none, &size);
    if (status != EFI_BUFFER_TOO_SMALL) {
        return status;
    }
    std::string languages(size, '\0');
    status = gHiiString->GetLanguages(gHiiString, package, languages.data(), &size);
    if (EFI_ERROR(status)) {
        return status;
    }

    std::replace(languages.begin(), languages.end(), ';', '\0');
    for (size_t start = 0; start < languages.size() && languages[start] != '\0';
         start += TextView(&languages[start]).size() + 1) {
        if (status = visit(&languages[start]); EFI_ERROR(status)) {
            return status;
        }
    }
    return EFI_SUCCESS;
}

} // namespace

EFI_STATUS HiiSetStringInPackageLanguages(EFI_HII_HANDLE package, EFI_STRING_ID id, const char16_t* text) {
    return ForEachPackageLanguage(package, [&](const char* language) {
        return gHiiString->SetString(gHiiString, package, id, language, text, nullptr);
    });
}

EFI_STATUS HiiCopyStringInPackageLanguages(EFI_HII_HANDLE package, EFI_STRING_ID id, EFI_STRING_ID source) {
    return ForEachPackageLanguage(package, [&](const char* language) {
        const std::u16string wide(language, language + TextView(language).size());
        const PoolString text = GetHiiStringWithFallback(package, source, wide.c_str());
        return gHiiString->SetString(gHiiString, package, id, language, text ? text.get() : u"", nullptr);
    });
}
