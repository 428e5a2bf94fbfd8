#include "core/post/post_keys.h"

#include <algorithm>
#include <array>

#include "core/boot/hot_keys.h"
#include "core/hooks/hooks.h"
#include "core/logo/boot_logo.h"
#include "core/logo/graphics_screen.h"
#include "core/post/boot_flows.h"
#include "core/post/key_input.h"
#include "core/post/post_services.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "core/text/key_map.h"
#include "core/util/events.h"
#include "platform/protocol.h"
#include "platform/protocols/board_post.h"
#include "platform/uefi/console.h"
#include "resources/strings/post.h"

EFI_EVENT gPostKeyTimer = nullptr;
EFI_EVENT gPendingBootTimer = nullptr;
bool gKeyPollingStarted = false;

namespace {

constexpr uint64_t KEY_POLL_PERIOD = 500 * TIMER_MILLISECOND;

constexpr std::array<POST_KEY_ENTRY, 3> SETUP_KEYS{{{SCAN_DELETE, 0, 0}, {SCAN_F2, 0, 0}, {0, u'.', 0}}};
constexpr POST_KEY_ENTRY BOOT_MENU_KEY{SCAN_F8, 0, 0};

// A board can claim further keys here. A routine that accepts a key names the callback of the boot flow that follows.
using HotKeyRoutine = bool (*)(char16_t character, uint16_t scanCode, uint32_t shiftState, BootFlowCallback& callback);
constexpr std::array<HotKeyRoutine, 0> REGISTERED_HOT_KEYS{};

bool MatchRegisteredHotKey(const KEY_CODE_RECORD& key) {
    for (const HotKeyRoutine routine : REGISTERED_HOT_KEYS) {
        BootFlowCallback callback = nullptr;
        if (routine(key.UnicodeChar, key.ScanCode, key.ShiftState, callback) && callback != nullptr) {
            FindBootFlowRecord(BOOT_FLOW_REGISTERED_KEY)->callback = callback;
            return true;
        }
    }
    return false;
}

void RequestBootMenu() {
    static bool announced = false;
    if (!announced) {
        announced = true;
        if (const PoolString text = GetEngineString(STRING_ENTERING_BOOT_MENU)) {
            PrintPostLine(text.get());
        }
    }
    gBootFlow = BOOT_FLOW_BOOT_POPUP;
}

void LeaveQuietLogo() {
    gQuietBootActive = false;
    WipeBootLogo();
    RunHook(HOOK_QUIET_LOGO_LEFT);
    DrawPostTextScreen();
}

void HandlePostKey(const KEY_CODE_RECORD& key) {
    const auto matches = [&key](const POST_KEY_ENTRY& entry) { return KeyMatches(key, entry); };
    if (std::any_of(SETUP_KEYS.begin(), SETUP_KEYS.end(), matches)) {
        gEnterSetupRequested = true;
    } else if (matches(BOOT_MENU_KEY)) {
        RequestBootMenu();
    } else if (const HOTKEY_BOOT_ENTRY* hotKey = FindHotKeyBootEntry(key)) {
        gBootFlow = BOOT_FLOW_HOTKEY_BOOT;
        gHotKeyBootOption = hotKey->optionNumber;
    } else if (MatchRegisteredHotKey(key)) {
        gBootFlow = BOOT_FLOW_REGISTERED_KEY;
    } else if (key.UnicodeChar == u'\t' && key.ScanCode == 0 && gQuietBootActive) {
        LeaveQuietLogo();
    }
}

} // namespace

void StartPostKeyPolling() {
    // Set first: a console that arrives during a prompt must not start a second one.
    gKeyPollingStarted = true;
    LoadHotKeyBootEntries();

    DecodedImage capture = CaptureScreen();
    if (RunPostPasswordHook()) {
        RestoreCapturedScreen(std::move(capture));
    }

    if (gPostKeyTimer == nullptr && !EFI_ERROR(CreateTimerEvent(gPostKeyTimer, RunPollPostKeysHook, nullptr,
                                                                TimerPeriodic, KEY_POLL_PERIOD, TPL_CALLBACK))) {
        gBS->SignalEvent(gPostKeyTimer);
    }
}

void EFIAPI RunPollPostKeysHook(EFI_EVENT event, void* context) {
    RunHookWithArgs(HOOK_POLL_POST_KEYS, PollPostKeys, event, context);
}

void PollPostKeys(EFI_EVENT, void*) {
    KEY_CODE_INPUT_PROTOCOL* input = FindKeyCodeInput();
    if (input == nullptr || gST->ConIn == nullptr || gSetupRunning || HasPostRequest()) {
        return;
    }
    KEY_CODE_RECORD key{};
    while (!EFI_ERROR(TakeKeyCode(*input, key))) {
        HandlePostKey(key);
    }
}

void CallExternalKeyPoll(EFI_EVENT, void*) {
    if (auto* board = LocateProtocol<BOARD_KEY_POLL_PROTOCOL>()) {
        board->Poll(board, 0);
    }
}

void CancelPostKeyTimer() {
    CloseEventAndClear(gPendingBootTimer);
}
