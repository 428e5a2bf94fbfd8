/*
 * Switches the cached platform language between the working value and a remembered one. Both ways
 * go through SwitchLanguage, which reports true only for a real change.
 */
#include "frontend/binding/language.h"

#include "core/strings/hii_strings.h"
#include "core/variables/value_cache.h"
#include "core/variables/variable_indexes.h"
#include "platform/text.h"

namespace {

LanguageCode gLanguageAtSave{};

// An empty code is no language: a missing or blank value leaves the present one in force.
bool SwitchLanguage(std::string_view code) {
    if (code.empty() || code == BoundedText(gCachedPlatformLanguage)) {
        return false;
    }
    CopyText(gCachedPlatformLanguage, code);
    return true;
}

} // namespace

bool AdoptWorkingLanguage() {
    const PoolBytes value = GetCachedVariableCopy(VARIABLE_LANGUAGE);
    return SwitchLanguage(BoundedText(std::span(reinterpret_cast<const char*>(value.data()), value.size())));
}

void RememberEntryLanguage() {
    // Later entries find the code filled in and keep it, so coming back does not move the language
    // to which an unsaved exit returns.
    if (BoundedText(gLanguageAtSave).empty()) {
        AdoptWorkingLanguage();
        RememberSavedLanguage();
    }
}

void RememberSavedLanguage() {
    gLanguageAtSave = gCachedPlatformLanguage;
}

bool RestoreSavedLanguage() {
    return SwitchLanguage(BoundedText(gLanguageAtSave));
}
