#include <gmock/gmock.h>

#include <vector>

#include "core/board_hooks/boot_hooks.h"
#include "core/board_hooks/page_overrides.h"
#include "core/board_hooks/post_hooks.h"
#include "core/board_hooks/secure_boot_state.h"
#include "core/board_hooks/setup_hooks.h"
#include "core/boot/drive_location.h"
#include "core/dialogs/boot_popup.h"
#include "core/front_end.h"
#include "core/hooks/hooks.h"
#include "core/logo/boot_logo.h"
#include "core/logo/graphics_screen.h"
#include "core/post/boot_flows.h"
#include "core/post/post_keys.h"
#include "core/security/drive_passwords.h"
#include "core/security/passwords.h"
#include "core/text/key_map.h"
#include "core/text/text_colors.h"
#include "forms/text/text_browser.h"

namespace {

struct ListedHook {
    uint32_t Id;
    std::vector<const void*> Found;
    std::vector<const void*> Expected; // the board's handlers, in calling order
    bool Listed;
};

template <typename Routine>
const void* Address(Routine routine) {
    return reinterpret_cast<const void*>(routine);
}

template <const auto& Point, auto... Routines>
ListedHook Hook() {
    using Signature = typename std::remove_cvref_t<decltype(Point)>::Signature;
    ListedHook hook{Point.Id, {}, {Address(&HookHandler<Routines, Signature>::Call)...}, false};
    if (const auto handlers = FindHookHandlers(Point)) {
        hook.Listed = true;
        for (Signature* handler : *handlers)
            hook.Found.push_back(Address(handler));
    }
    return hook;
}

// Written down separately from the table on purpose: a handler left out, doubled or moved to a neighbouring hook
// compiles and runs without a sound, and shows only on the machine.
TEST(Hooks, EveryHookPointRunsTheBoardsHandlersInOrder) {
    const ListedHook hooks[] = {
        Hook<HOOK_SHOW_BOOT_LOGO, ShowBootLogo, ResetIfPending, ShowBootLogoUhd, SignalConsoleInReady>(),
        Hook<HOOK_POST_PASSWORD_CHECK, CheckUserPasswordVariable, RegisterDriveSecurityNotify>(),
        Hook<HOOK_SETUP_ENTRY_CHECK, SetupPasswordCheck, RenameDriveBootOptions, CallSetupEntryNotify>(),
        Hook<HOOK_BEFORE_DEFAULT_BOOT, EmptyFunction>(),
        Hook<HOOK_DRIVER_ENTRY, HandleOsIndicationsAtEntry, InstallPostKeyProtocol>(),
        Hook<HOOK_POST_FLOW_START, EmptyFunction>(),
        Hook<HOOK_MAP_KEY_TO_ACTION, MapKeyToAction>(),
        Hook<HOOK_POLL_POST_KEYS, PollPostKeys, CallExternalKeyPoll>(),
        Hook<HOOK_BEFORE_LEGACY_BOOT, EmptyFunction, SelectGopModeByEdid, ClearLegacyRegion>(),
        Hook<HOOK_AFTER_LEGACY_BOOT, DeleteLastBootVariable, EmptyFunction, RetryLegacyGroupDevices>(),
        Hook<HOOK_BEFORE_EFI_BOOT, CancelPostKeyTimer, SelectGopModeByEdid, PublishTablesForLoader,
             CallBootNotifyBefore, LaunchVendorOsLoader>(),
        Hook<HOOK_AFTER_EFI_BOOT, EmptyFunction, CallBootNotifyAfter>(),
        Hook<HOOK_AFTER_SAVE, EmptyFunction, CountSetupSaves>(),
        Hook<HOOK_AFTER_LOAD_DEFAULTS, EmptyFunction, UpdateSecureVarPresent, ApplyTpmSetupState>(),
        Hook<HOOK_POST_WAIT_IDLE, EmptyFunction>(),
        Hook<HOOK_RESERVED_10, ReturnZero>(),
        Hook<HOOK_RESERVED_11, ReturnZero>(),
        Hook<HOOK_RESERVED_12, ReturnZero>(),
        Hook<HOOK_RESERVED_13, ReturnZero>(),
        Hook<HOOK_ENCODE_PASSWORD, EncodePassword>(),
        Hook<HOOK_GET_TEXT_COLORS, GetDefaultTextColors>(),
        Hook<HOOK_INPUT_REJECTED, EmptyFunction>(),
        Hook<HOOK_AFTER_SNAPSHOT_RESTORE, EmptyFunction>(),
        Hook<HOOK_AFTER_DEFAULT_BOOT_ORDERS, EmptyFunction>(),
        Hook<HOOK_AFTER_LOAD_PREVIOUS, EmptyFunction, UpdateSecureVarPresent>(),
        Hook<HOOK_VARIABLE_CHANGED, EmptyFunction>(),
        Hook<HOOK_SHOW_BOOT_POPUP, ShowBootPopupMenu>(),
        Hook<HOOK_BOOT_POPUP_SELECTION, MarkBootPopupUsed>(),
        Hook<HOOK_LOAD_DEFAULTS, LoadDefaultsHookDefault>(),
        Hook<HOOK_BEFORE_EXIT_RESET, ClearCmosFlagBeforeReset, EmptyFunction, EmptyFunction, EmptyFunction,
             DisableSataSsp>(),
        Hook<HOOK_MAP_MOUSE_TO_ACTION, MapMouseToAction>(),
        Hook<HOOK_BEFORE_MENU_BOOT, EmptyFunction>(),
        Hook<HOOK_POST_SCREEN_READY, EmptyFunction>(),
        Hook<HOOK_ADJUST_CONTROLS, ApplyControlOverrides, PatchTextControlMethods, PickCpuVariableModel0,
             PickCpuVariableModel1>(),
        Hook<HOOK_POST_TEXT_SCREEN_DRAWN, EmptyFunction, SignalConsoleInReady>(),
        Hook<HOOK_RESERVED_24, EmptyFunction>(),
        Hook<HOOK_QUIET_LOGO_LEFT, EmptyFunction>(),
        Hook<HOOK_SETUP_START, EmptyFunction, EmptyFunction, RegisterCsmPolicy, InstallSetupServices>(),
        Hook<HOOK_RESERVED_27>(),
    };
    ASSERT_EQ(std::size(hooks), gSetupHookTable.size());
    for (uint32_t i = 0; i < std::size(hooks); ++i) {
        SCOPED_TRACE(testing::Message() << "hook 0x" << std::hex << hooks[i].Id);
        EXPECT_EQ(hooks[i].Id, 0xFFFF0001 + i);
        EXPECT_TRUE(hooks[i].Listed);
        EXPECT_EQ(hooks[i].Found, hooks[i].Expected);
    }
}

} // namespace
