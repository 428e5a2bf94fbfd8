// This board's handlers. To attach behaviour to a hook, add a routine to its line.

#include <array>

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

template <const auto& Point, auto... Routines>
constexpr auto HANDLERS = [] {
    using Signature = typename std::remove_cvref_t<decltype(Point)>::Signature;
    return std::array<Signature*, sizeof...(Routines)>{&HookHandler<Routines, Signature>::Call...};
}();

template <const auto& Point, auto... Routines>
constexpr SETUP_HOOK_ENTRY HOOK = {Point.Id, HANDLERS<Point, Routines...>.data(), sizeof...(Routines)};

constexpr SETUP_HOOK_ENTRY TABLE[] = {
    HOOK<HOOK_SHOW_BOOT_LOGO, ShowBootLogo, ResetIfPending, ShowBootLogoUhd, SignalConsoleInReady>,
    HOOK<HOOK_POST_PASSWORD_CHECK, CheckUserPasswordVariable, RegisterDriveSecurityNotify>,
    HOOK<HOOK_SETUP_ENTRY_CHECK, SetupPasswordCheck, RenameDriveBootOptions, CallSetupEntryNotify>,
    HOOK<HOOK_BEFORE_DEFAULT_BOOT, EmptyFunction>,
    HOOK<HOOK_DRIVER_ENTRY, HandleOsIndicationsAtEntry, InstallPostKeyProtocol>,
    HOOK<HOOK_POST_FLOW_START, EmptyFunction>,
    HOOK<HOOK_MAP_KEY_TO_ACTION, MapKeyToAction>,
    HOOK<HOOK_POLL_POST_KEYS, PollPostKeys, CallExternalKeyPoll>,
    HOOK<HOOK_BEFORE_LEGACY_BOOT, EmptyFunction, SelectGopModeByEdid, ClearLegacyRegion>,
    HOOK<HOOK_AFTER_LEGACY_BOOT, DeleteLastBootVariable, EmptyFunction, RetryLegacyGroupDevices>,
    HOOK<HOOK_BEFORE_EFI_BOOT, CancelPostKeyTimer, SelectGopModeByEdid, PublishTablesForLoader, CallBootNotifyBefore,
         LaunchVendorOsLoader>,
    HOOK<HOOK_AFTER_EFI_BOOT, EmptyFunction, CallBootNotifyAfter>,
    HOOK<HOOK_AFTER_SAVE, EmptyFunction, CountSetupSaves>,
    HOOK<HOOK_AFTER_LOAD_DEFAULTS, EmptyFunction, UpdateSecureVarPresent, ApplyTpmSetupState>,
    HOOK<HOOK_POST_WAIT_IDLE, EmptyFunction>,
    HOOK<HOOK_RESERVED_10, ReturnZero>,
    HOOK<HOOK_RESERVED_11, ReturnZero>,
    HOOK<HOOK_RESERVED_12, ReturnZero>,
    HOOK<HOOK_RESERVED_13, ReturnZero>,
    HOOK<HOOK_ENCODE_PASSWORD, EncodePassword>,
    HOOK<HOOK_GET_TEXT_COLORS, GetDefaultTextColors>,
    HOOK<HOOK_INPUT_REJECTED, EmptyFunction>,
    HOOK<HOOK_AFTER_SNAPSHOT_RESTORE, EmptyFunction>,
    HOOK<HOOK_AFTER_DEFAULT_BOOT_ORDERS, EmptyFunction>,
    HOOK<HOOK_AFTER_LOAD_PREVIOUS, EmptyFunction, UpdateSecureVarPresent>,
    HOOK<HOOK_VARIABLE_CHANGED, EmptyFunction>,
    HOOK<HOOK_SHOW_BOOT_POPUP, ShowBootPopupMenu>,
    HOOK<HOOK_BOOT_POPUP_SELECTION, MarkBootPopupUsed>,
    HOOK<HOOK_LOAD_DEFAULTS, LoadDefaultsHookDefault>,
    HOOK<HOOK_BEFORE_EXIT_RESET, ClearCmosFlagBeforeReset, EmptyFunction, EmptyFunction, EmptyFunction, DisableSataSsp>,
    HOOK<HOOK_MAP_MOUSE_TO_ACTION, MapMouseToAction>,
    HOOK<HOOK_BEFORE_MENU_BOOT, EmptyFunction>,
    HOOK<HOOK_POST_SCREEN_READY, EmptyFunction>,
    HOOK<HOOK_ADJUST_CONTROLS, ApplyControlOverrides, PatchTextControlMethods, PickCpuVariableModel0,
         PickCpuVariableModel1>,
    HOOK<HOOK_POST_TEXT_SCREEN_DRAWN, EmptyFunction, SignalConsoleInReady>,
    HOOK<HOOK_RESERVED_24, EmptyFunction>,
    HOOK<HOOK_QUIET_LOGO_LEFT, EmptyFunction>,
    HOOK<HOOK_SETUP_START, EmptyFunction, EmptyFunction, RegisterCsmPolicy, InstallSetupServices>,
    HOOK<HOOK_RESERVED_27>,
};

} // namespace

constinit const std::span<const SETUP_HOOK_ENTRY> gSetupHookTable = TABLE;
