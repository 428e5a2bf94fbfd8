#include "forms/text/text_browser.h"

#include "core/post/languages.h"
#include "core/strings/hii_strings.h"
#include "forms/text/browser/application_object.h"
#include "forms/text/controls/question_control.h"
#include "platform/format.h"
#include "resources/strings/text_mode.h"

namespace {

constexpr uint32_t ENGINE_MAJOR_VERSION = 1;
constexpr uint32_t ENGINE_MINOR_VERSION = 0;
constexpr uint32_t ENGINE_BUILD = 1;
constexpr uint32_t BUILD_YEAR = 0x2018; // printed in hexadecimal, like the version

// The string is its own format. Once it is filled in it has no directives left, so a second call changes nothing.
template <typename... Values>
bool FillInString(EFI_STRING_ID id, const char16_t* language, Values... values) {
    const PoolString format = GetHiiStringWithFallback(ENGINE_PACKAGE, id, language);
    const PoolString text = format ? FormatToPool(format.get(), values...) : nullptr;
    if (text && TextView(text) != TextView(format)) {
        SetStringForLanguage(gEngineHiiHandle, id, language, text.get());
    }
    return text != nullptr;
}

} // namespace

void FormatSetupTitleStrings() {
    for (const LANGUAGE_ENTRY& language : Languages()) {
        if (!FillInString(STRING_SETUP_VERSION_LINE, language.code, ENGINE_MAJOR_VERSION, ENGINE_MINOR_VERSION,
                          ENGINE_BUILD, BUILD_YEAR) ||
            !FillInString(STRING_SETUP_TITLE_LINE, language.code, BUILD_YEAR)) {
            return;
        }
    }
}

void PatchTextControlMethods() {
    gControlsAdaptedToGraphics = true;
}

std::optional<uint32_t> GetTextBrowserPageIndex() {
    return gSetupApplication ? std::optional(gSetupApplication->CurrentPageIndex()) : std::nullopt;
}

void RequestTextBrowserRedraw() {
    if (gSetupApplication) {
        gSetupApplication->RequestRedraw();
    }
}

void CloseTextBrowser() {
    gSetupApplication.reset();
}

void KeepTextBrowserRunning() {
    if (gSetupApplication) {
        gSetupApplication->SetExitRequest(false);
    }
}
