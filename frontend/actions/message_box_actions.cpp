#include "frontend/actions/message_box_actions.h"

#include "core/board_hooks/setup_hooks.h"
#include "core/boot/boot_launch.h"
#include "core/front_end.h"
#include "core/hooks/hooks.h"
#include "core/variables/user_defaults.h"
#include "forms/storage/save.h"
#include "frontend/actions/launching.h"
#include "frontend/advanced/navigation.h"
#include "frontend/binding/language.h"
#include "frontend/binding/pending_boot_order.h"
#include "frontend/board_info/tuning_profile.h"
#include "frontend/dialogs/change_review.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/password_dialog.h"
#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/screens.h"
#include "frontend/nodes/ui_node.h"
#include "frontend/simple/simple_mode.h"
#include "frontend/start/start_page.h"
#include "gui/app/application.h"
#include "gui/keyboard/soft_keyboard.h"

namespace {

constexpr std::pair<MSGBOX_ACTION, EngineMessage> QUESTIONS[] = {
    {MSGBOX_ACTION_SAVE_AND_EXIT, ENGINE_MESSAGE_SAVE_AND_EXIT},
    {MSGBOX_ACTION_DISCARD_AND_EXIT, ENGINE_MESSAGE_EXIT_WITHOUT_SAVING},
    {MSGBOX_ACTION_SAVE, ENGINE_MESSAGE_SAVE},
    {MSGBOX_ACTION_LOAD_PREVIOUS, ENGINE_MESSAGE_LOAD_PREVIOUS},
    {MSGBOX_ACTION_LOAD_DEFAULTS, ENGINE_MESSAGE_LOAD_OPTIMIZED},
    {MSGBOX_ACTION_SAVE_USER_DEFAULTS, ENGINE_MESSAGE_SAVE_USER_DEFAULTS},
    {MSGBOX_ACTION_RESTORE_USER_DEFAULTS, ENGINE_MESSAGE_RESTORE_USER_DEFAULTS},
    {MSGBOX_ACTION_RESET_NO_SAVE, ENGINE_MESSAGE_RESET_WITHOUT_SAVING},
};

void RequestExit() {
    CGuiApplication::GetInstance().Quit();
}

void SaveAndLeave(bool reset) {
    if (SaveAllSettings()) {
        gResetRequired = gResetRequired || reset;
        RequestExit();
    }
}

void SaveAndStay() {
    ReturnToCurrentPage();
    if (!EFI_ERROR(SaveChanges())) {
        RememberSavedLanguage();
        gSettingsSaved = true;
    }
}

// A pending reset survives only if something has been saved that needs it.
void DiscardChanges() {
    LoadPreviousValues(false);
    AdoptWorkingLanguage();
    RefreshAllTrees();
}

void ResetFrontEndState() {
    if (IsSoftKeyboardShown()) {
        ToggleSoftKeyboard();
    }
    RestoreSavedLanguage();
    ForgetPageHistory();
}

void LoadOptimizedDefaults() {
    RunHookWithArgs(HOOK_LOAD_DEFAULTS, LoadDefaultsHookDefault, &gStdDefaultsCache, nullptr);
    CacheMemoryProfileState();
    if (gCurrentPageTree == gSimpleModeTree) {
        ShowDefaultsInSimpleMode();
    }
    RefreshTreeValues();
}

void AnswerModalBox(uint8_t button) {
    gMessageBoxResult = button;
    EndModalDialog();
}

} // namespace

void MessageBoxYesAction(const NodeEvent& event) {
    switch (event.node.Item.ActionCode) {
    case MSGBOX_ACTION_SAVE_AND_EXIT:
    case MSGBOX_ACTION_SAVE_AND_RESET:
        return SaveAndLeave(event.node.Item.ActionCode == MSGBOX_ACTION_SAVE_AND_RESET);
    case MSGBOX_ACTION_DISCARD_AND_EXIT:
        DiscardChanges();
        gSettingsSaved = false;
        return RequestExit();
    case MSGBOX_ACTION_RESET_NO_SAVE:
        gResetRequired = true;
        gSettingsSaved = false;
        return RequestExit();
    case MSGBOX_ACTION_SAVE:
        return SaveAndStay();
    case MSGBOX_ACTION_LOAD_PREVIOUS:
        DiscardChanges();
        return ReturnToChangedPage();
    case MSGBOX_ACTION_LOAD_DEFAULTS:
        LoadOptimizedDefaults();
        return ReturnToChangedPage();
    case MSGBOX_ACTION_SAVE_USER_DEFAULTS:
        SaveUserDefaults();
        RememberSavedLanguage();
        return ReturnToCurrentPage();
    case MSGBOX_ACTION_RESTORE_USER_DEFAULTS:
        RestoreUserDefaults();
        RefreshTreeValues();
        return ReturnToChangedPage();
    case MSGBOX_ACTION_SAVE_BOOT_ORDER:
        StorePendingBootOrder();
        return SwitchToPage(gStartPageTree);
    case MSGBOX_ACTION_EXIT:
        DiscardChanges();
        ResetFrontEndState();
        gSettingsSaved = false;
        return SwitchToPage(gStartPageTree);
    case MSGBOX_ACTION_APPLY_STRING:
        return ClearQuestionPassword();
    case MSGBOX_ACTION_APPLY_PASSWORD:
        return ReopenPasswordDialog();
    case MSGBOX_ACTION_NOTICE:
    case MSGBOX_ACTION_EMPTY_LIST_NOTICE:
    case MSGBOX_ACTION_OTHER_NOTICE:
    case MSGBOX_ACTION_TEXT_LENGTH_NOTICE:
        return ReturnToCurrentPage();
    case MSGBOX_ACTION_CONFIRM:
        return AnswerModalBox(POST_MSGBOX_FIRST_BUTTON);
    case MSGBOX_ACTION_START_PAGE:
        return ShowPage(gStartPageTree);
    default:
        LaunchShell(REMOVABLE_MEDIA_LOADER);
    }
}

void MessageBoxNoAction(const NodeEvent& event) {
    switch (event.node.Item.ActionCode) {
    case MSGBOX_ACTION_LAUNCH_SHELL:
        return SwitchToPage(gStartPageTree);
    case MSGBOX_ACTION_SAVE_BOOT_ORDER:
        return ShowPage(gBootOrderPageTree);
    case MSGBOX_ACTION_START_PAGE:
        return ShowPage(gBbsMenuTree);
    case MSGBOX_ACTION_APPLY_STRING:
        return ReopenPasswordDialog();
    case MSGBOX_ACTION_CONFIRM:
        return AnswerModalBox(POST_MSGBOX_SECOND_BUTTON);
    default:
        return ReturnToCurrentPage();
    }
}

void ConfirmSpecialAction(uint32_t actionId) {
    for (const auto& [action, question] : QUESTIONS) {
        if (action == actionId) {
            ShowActionBox(question, action);
        }
    }
}

void ShowChangeReviewAction() {
    OpenChangeReview();
}

bool SaveAllSettings() {
    // If the engine objects, it does so over the page and not over the question that led here.
    ReturnToCurrentPage();
    if (gCurrentPageTree == gSimpleModeTree) {
        CommitSimpleModeChoices();
    }
    if (EFI_ERROR(SaveChanges())) {
        return false;
    }
    SaveStartPageOrder();
    return true;
}
