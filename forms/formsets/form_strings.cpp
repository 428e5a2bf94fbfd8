#include "forms/formsets/form_strings.h"

#include "core/post/languages.h"
#include "core/strings/hii_strings.h"
#include "platform/text.h"

namespace {

PoolString ReadFormString(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
    return id != INVALID_STRING_ID ? GetHiiStringWithFallback(handle, id) : nullptr;
}

size_t CountColumns(const char16_t* text) {
    return GetStringDisplayWidth(text) / DISPLAY_WIDTH_PER_COLUMN;
}

} // namespace

size_t GetStringColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
    return CountColumns(ReadFormString(handle, id).get());
}

size_t GetMultilineStringColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
    constexpr std::u16string_view lineBreak = u"\r\n";
    const PoolString text = ReadFormString(handle, id);
    size_t widest = 0;
    for (char16_t* line = text.get(); line != nullptr;) {
        const size_t length = TextView(line).find(lineBreak);
        const bool isLast = length == std::u16string_view::npos;
        if (!isLast) {
            line[length] = u'\0';
        }
        widest = std::max(widest, CountColumns(line));
        line = isLast ? nullptr : line + length + lineBreak.size();
    }
    return widest;
}

EFI_STRING_ID SetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char16_t* text) {
    for (const LANGUAGE_ENTRY& language : Languages()) {
        const EFI_STRING_ID written = SetStringForLanguage(handle, id, language.code, text);
        if (written != INVALID_STRING_ID) {
            id = written;
        }
    }
    return id;
}
