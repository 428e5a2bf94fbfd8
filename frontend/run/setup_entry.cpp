#include "frontend/run/setup_entry.h"

#include "core/board_hooks/page_overrides.h"
#include "core/front_end.h"
#include "core/hooks/hooks.h"
#include "core/post/boot_flows.h"
#include "core/post/post_state.h"
#include "core/startup/driver_entry.h"
#include "core/variables/value_cache.h"
#include "forms/formsets/setup_assembly.h"
#include "frontend/advanced/advanced_mode.h"
#include "frontend/advanced/form_ids.h"
#include "frontend/advanced/navigation.h"
#include "frontend/binding/language.h"
#include "frontend/binding/page_lookup.h"
#include "frontend/board_info/board_info.h"
#include "frontend/dialogs/change_log.h"
#include "frontend/favorites/favorites.h"
#include "frontend/nodes/screens.h"
#include "frontend/screen_frame.h"
#include "frontend/simple/simple_mode.h"

namespace {

constexpr LAYOUT_NODE_RECORD BLANK_PAGE = {.Name = {0, 4352},
                                           .Style = {theme::DIALOG_PAGE, {PROP_BACK_COLOR, theme::BLACK}}};

UI_NODE* gBlankPage = nullptr;
bool gEngineStarted = false;

void ClearResetMarker() {
    uint32_t marker = 0;
    if (FindResetMarkerVariable(&marker) != nullptr) {
        const uint16_t notRequired = 0;
        WriteValueInCache(gCurrentValueCache, marker, 0, sizeof(notRequired), &notRequired);
    }
}

EFI_STATUS StartSetupEngine() {
    gEnterSetupRequested = false;
    NotifySetupEnter();
    if (const EFI_STATUS status = OpenSetupForms(); EFI_ERROR(status)) {
        return status;
    }
    RememberEntryLanguage();
    RunHook(HOOK_ADJUST_CONTROLS, ApplyControlOverrides);
    RunHook(HOOK_SETUP_START);
    ClearResetMarker();
    CaptureEntryValues();

    InitBoardInfoProviders();
    InitSimpleMode();
    InitAdvancedMode();
    InitFavorites();
    return EFI_SUCCESS;
}

} // namespace

void ShowBlankPage() {
    if (gBlankPage == nullptr) {
        InstallNodeTree(gBlankPage, BuildLayoutNode(BLANK_PAGE));
    }
    SwitchToPage(gBlankPage);
}

EFI_STATUS EnterSetupFirstTime() {
    if (!gEngineStarted) {
        ShowBlankPage();
        if (const EFI_STATUS status = StartSetupEngine(); EFI_ERROR(status)) {
            return status;
        }
        gEngineStarted = true;
    }

    // Whoever asked for a certain page, or for forms without the board's, would not find them in the simple mode.
    const SETUP_PAGE_RECORD* requested = gStartPageIndex != 0 ? FindUsedPage(gStartPageIndex) : nullptr;
    const SETUP_PAGE_RECORD* main = FindPageByKey(FORM_ID_MAIN);
    EnterAdvancedMode(requested != nullptr ? requested : main);
    if (requested == nullptr && main != nullptr && StoredSetupVariable().StartInSimpleMode != 0) {
        SwitchToSimpleMode();
    }
    return EFI_SUCCESS;
}

void StopSetupEngine() {
    if (std::exchange(gEngineStarted, false)) {
        ShutdownSetupEngine(EFI_SUCCESS);
    }
}
