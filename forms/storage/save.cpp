#include "forms/storage/save.h"

#include "core/boot/legacy_order.h"
#include "core/hooks/hooks.h"
#include "core/strings/hii_strings.h"
#include "core/strings/status_names.h"
#include "core/util/events.h"
#include "core/variables/default_caches.h"
#include "core/variables/exchanged_values.h"
#include "forms/browser/driver_call.h"
#include "forms/browser/messages.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/conditions.h"
#include "forms/controls/control_values.h"
#include "forms/controls/load_option_edits.h"
#include "forms/formsets/setup_tables.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/ifr/options.h"
#include "forms/storage/first_failure.h"
#include "forms/storage/order_save.h"
#include "forms/text/engine_messages.h"
#include "forms/text/text_browser.h"
#include "platform/bytes.h"
#include "platform/format.h"
#include "platform/text.h"
#include "resources/strings/forms.h"

bool gSettingsSaved;

namespace {

// The language, the user's own defaults, the drive passwords and the working variables of the boot-option pages.
constexpr uint32_t VARIABLES_WITHOUT_DEFAULTS[] = {1, 3, 6, 9, 10, 13, 15, 24, 25};

bool Confirm(const ENGINE_MESSAGE_RECORD& question) {
    return ShowEngineMessageBox(question, POST_MSGBOX_YES_NO) == POST_MSGBOX_FIRST_BUTTON;
}

void MarkResetRequired() {
    uint32_t marker = 0;
    if (FindResetMarkerVariable(&marker) != nullptr) {
        const uint16_t required = 1;
        SetCachedValue(marker, 0, sizeof(required), &required);
    }
}

// A variable is also written when it is not known to differ, and many a driver refuses that. It matters only if an
// edit is lost.
bool HoldsUnsavedEdit(uint32_t index) {
    const PoolBytes stored = ReadVariableByIndex(index);
    const bool showsDefaults =
        stored.empty() && index < gStdDefaultsCache.size() && !IsDirectVariable(index, *gVariableTable[index]);
    return !SameBytes(gCurrentValueCache[index], showsDefaults ? gStdDefaultsCache[index] : stored);
}

EFI_STATUS SaveVariable(uint32_t index) {
    switch (index) {
    case VARIABLE_BOOT_ORDER:
        return SaveLoadOptionOrder(OptionKind::Boot);
    case VARIABLE_DRIVER_ORDER:
        return SaveLoadOptionOrder(OptionKind::Driver);
    case VARIABLE_LEGACY_DEV_ORDER:
        return SaveLegacyDeviceOrder();
    default:
        break;
    }
    const SETUP_VARIABLE_RECORD& variable = *gVariableTable[index];
    const bool hasNoOwner = variable.HiiHandle == nullptr && !IsDirectVariable(index, variable);
    // A driver may take each write as a new configuration and act on it, as by adding a boot option.
    const bool isUnchanged = IsWrittenOnlyWhenChanged(index) && MatchesExchangedValue(index, gCurrentValueCache[index]);
    if (gCurrentValueCache[index].empty() || hasNoOwner || isUnchanged) {
        return EFI_SUCCESS;
    }
    const EFI_STATUS status = WriteVariableByIndex(index, gCurrentValueCache[index]);
    return EFI_ERROR(status) && HoldsUnsavedEdit(index) ? status : EFI_SUCCESS;
}

EFI_STATUS WriteAllVariables() {
    SignalEventByProtocolInstall(SETUP_SAVED_GUID);
    if (gResetRequired) {
        MarkResetRequired();
    }
    FirstFailure failure;
    for (uint32_t index = 0; index < GetVariableCount() && index < gCurrentValueCache.size(); ++index) {
        failure.Note(SaveVariable(index));
    }
    failure.Note(CommitDeletedOptions());
    RunHook(HOOK_AFTER_SAVE);
    SignalEventByProtocolInstall(SETUP_SAVE_FINISHED_GUID);

    if (EFI_ERROR(failure.Status())) {
        ShowSaveFailure(failure.Status());
    } else {
        // A language is stored as soon as it is chosen; from now on, discarding changes goes back to this one.
        gEntryLanguageValue = ReadVariableByIndex(VARIABLE_LANGUAGE);
    }
    return failure.Status();
}

// A driver that answers the request for its default has put that default into the cache itself.
bool TakesDefaultFromCache(const SETUP_CONTROL_RECORD& control) {
    if ((control.Flags & CONTROL_FLAG_CALLBACK) &&
        InvokeQuestionCallback(control, control.QuestionId, CALLBACK_ACTION_DEFAULT_STANDARD) != EFI_UNSUPPORTED) {
        return false;
    }
    // The defaults hold the passwords from when setup was entered, which the user may have replaced since.
    if (control.Type == CONTROL_TYPE_PASSWORD && IsEncodedPasswordControl(control)) {
        return false;
    }
    const auto* kept =
        std::find(std::begin(VARIABLES_WITHOUT_DEFAULTS), std::end(VARIABLES_WITHOUT_DEFAULTS), control.VariableIndex);
    return kept == std::end(VARIABLES_WITHOUT_DEFAULTS) && !(control.Flags & CONTROL_FLAG_DEFAULT_EXPRESSION) &&
           HasValueStorage(control);
}

void LoadControlDefault(const SETUP_CONTROL_RECORD& control, const ValueCache& defaults) {
    const uint32_t index = control.VariableIndex;
    if (!TakesDefaultFromCache(control) || index >= defaults.size() || index >= gCurrentValueCache.size()) {
        return;
    }
    const VALUE_CACHE_ENTRY& source = defaults[index];
    const uint16_t offset = GetVarStoreOffset(control);
    const size_t size = GetQuestionStorageSize(control);
    if (!FitsWithin(offset, size, source.size())) {
        return;
    }
    if (index == VARIABLE_LEGACY_DEV_ORDER) {
        SortLegacyDevOrderByBootOrder(gCurrentValueCache[index], source);
    } else if (IsOrderVariable(index)) {
        // Without memory the order stays as it is.
        static_cast<void>(gCurrentValueCache[index].Assign(source));
    } else {
        WriteValueInCache(gCurrentValueCache, index, offset, size, source.data() + offset);
    }
}

} // namespace

void ShowSaveFailure(EFI_STATUS status) {
    const PoolString text = FormatToPool(TextView(GetEngineString(STRING_SAVE_INCOMPLETE)), GetStatusText(status));
    ShowFormsMessage(GetEngineString(STRING_SAVE_ERROR).get(), text.get());
}

EFI_STATUS SaveChanges() {
    return CheckNoSubmitConditions() ? EFI_ABORTED : WriteAllVariables();
}

EFI_STATUS LoadPreviousValues(bool confirm) {
    if (confirm && !Confirm(ENGINE_MESSAGE_RECORDS[ENGINE_MESSAGE_LOAD_PREVIOUS])) {
        return EFI_ABORTED;
    }
    RestoreDeletedOptions();
    FreeStoredValueCopy();
    const EFI_STATUS status = LoadCurrentValueCache();
    if (!gEntryLanguageValue.empty()) {
        WriteVariableByIndex(VARIABLE_LANGUAGE, gEntryLanguageValue);
    }
    RunHook(HOOK_AFTER_LOAD_PREVIOUS);
    ReselectLegacyOption(GetSelectedLegacyOptionNumber());
    gResetRequired = gResetRequired && gSettingsSaved;
    InvokeCallbackForAllQuestions(CALLBACK_ACTION_RETRIEVE);
    RequestTextBrowserRedraw();
    SignalEventByProtocolInstall(PREVIOUS_VALUES_LOADED_GUID);
    return status;
}

void LoadDefaults(const ValueCache& defaults, const ENGINE_MESSAGE_RECORD* question) {
    if (question != nullptr && !Confirm(*question)) {
        return;
    }
    const auto legacyOption = GetSelectedLegacyOptionNumber();
    {
        // Those who listen for the signal adjust the defaults through BrowserCallback.
        const ScopedFlag inCallback(gInCallback);
        ForEachControlInUse([&](const SETUP_CONTROL_RECORD& control) { LoadControlDefault(control, defaults); });
        SignalEventByProtocolInstall(DEFAULTS_LOADED_GUID);
    }
    ReselectLegacyOption(legacyOption);
    gResetRequired = true;
    RunHook(HOOK_AFTER_LOAD_DEFAULTS);
    RequestTextBrowserRedraw();
}

bool SaveChangesWithConfirm(const ENGINE_MESSAGE_RECORD& question) {
    if (!Confirm(question) || CheckNoSubmitConditions()) {
        return false;
    }
    const SETUP_PAGE_RECORD* page = FindPageInUse(GetTextBrowserPageIndex().value_or(NO_PAGE));
    return (page == nullptr || !CheckInconsistentConditions(*page)) && !EFI_ERROR(WriteAllVariables());
}

bool SaveChangesAndResetPrompt() {
    if (!SaveChangesWithConfirm(ENGINE_MESSAGE_RECORDS[ENGINE_MESSAGE_SAVE_AND_RESET])) {
        return false;
    }
    gSettingsSaved = true;
    gResetRequired = true;
    return true;
}

bool ExitWithoutSavingPrompt() {
    if (!Confirm(ENGINE_MESSAGE_RECORDS[ENGINE_MESSAGE_EXIT_WITHOUT_SAVING])) {
        return false;
    }
    LoadPreviousValues(false);
    gSettingsSaved = false;
    return true;
}
