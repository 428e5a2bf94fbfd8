#include "frontend/actions/hot_keys.h"

#include "core/front_end.h"
#include "core/text/key_map.h"
#include "forms/text/hot_key_table.h"
#include "frontend/advanced/advanced_mode.h"
#include "frontend/binding/pending_boot_order.h"
#include "frontend/dialogs/change_review.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/fan/fan_page.h"
#include "frontend/favorites/favorites.h"
#include "frontend/files/screenshot.h"
#include "frontend/nodes/screens.h"
#include "frontend/simple/simple_mode.h"
#include "platform/uefi/console.h"
#include "resources/strings/advanced_mode.h"
#include "resources/strings/text_mode.h"

namespace {

bool IsInEitherMode() {
    return IsShown(gAdvancedModeTree) || IsShown(gSimpleModeTree);
}

void LoadPreviousHotKey() {
    if (IsShown(gAdvancedModeTree)) {
        ConfirmSpecialAction(MSGBOX_ACTION_LOAD_PREVIOUS);
    }
}

void EscapeHotKey() {
    if (IsShown(gAdvancedModeTree)) {
        ShowActionBox(ENGINE_MESSAGE_EXIT_WITHOUT_SAVING, MSGBOX_ACTION_EXIT);
    } else {
        ReturnToCurrentPage();
    }
}

constexpr HOT_KEY_ENTRY HOT_KEYS[] = {
    {.ScanCode = SCAN_F3, .Handler = OpenFavoritesDialog},
    {.ScanCode = SCAN_F7, .Handler = ModeSwitchHotKey},
    {.ScanCode = SCAN_F8, .Handler = BootMenuHotKey},
    {.ScanCode = SCAN_F12, .Handler = CaptureScreenshot},
    {.ScanCode = SCAN_F6, .Handler = FanPageHotKey},
    {.ScanCode = SCAN_F10, .Handler = SaveHotKey},
    {.ScanCode = SCAN_F2, .Handler = LoadPreviousHotKey, .Flag = 1},
    {.ScanCode = SCAN_F5, .Handler = LoadDefaultsHotKey, .Flag = 1},
    {.ScanCode = SCAN_F1, .Handler = HelpHotKey, .Flag = 1},
    {.ScanCode = SCAN_ESC, .Handler = EscapeHotKey},
    {.ScanCode = SCAN_F11, .Handler = [] {}},
};

} // namespace

std::span<const HOT_KEY_ENTRY> GetHotKeyTable() {
    return HOT_KEYS;
}

void DispatchHotKey(const KEY_CODE_RECORD& key) {
    for (const HOT_KEY_ENTRY& entry : HOT_KEYS) {
        if (KeyMatches(key, {entry.ScanCode, entry.UnicodeChar, entry.KeyShiftState})) {
            entry.Handler();
        }
    }
}

void HelpHotKey() {
    if (IsShown(gAdvancedModeTree)) {
        ShowActionBox(STRING_GENERAL_HELP_TITLE, STRING_HOT_KEY_HELP, MSGBOX_ACTION_NOTICE);
    }
}

void LoadDefaultsHotKey() {
    if (IsInEitherMode()) {
        ConfirmSpecialAction(MSGBOX_ACTION_LOAD_DEFAULTS);
    }
}

void SaveHotKey() {
    if (IsInEitherMode()) {
        // The review must list what has been typed but not entered yet.
        CommitPendingEdit();
        CommitSimpleBootOrder();
        OpenChangeReview();
    }
}
