#include "forms/text/browser/hot_clicks.h"

#include "core/board_hooks/setup_hooks.h"
#include "core/hooks/hooks.h"
#include "core/setup_data/setup_data.h"
#include "core/variables/value_cache.h"
#include "forms/storage/save.h"
#include "forms/text/engine_messages.h"

namespace {

// The lines of STRING_KEY_LEGEND that can be clicked.
enum LegendLine : size_t {
    LEGEND_GENERAL_HELP = 4,
    LEGEND_PREVIOUS_VALUES,
    LEGEND_DEFAULTS,
    LEGEND_SAVE_AND_EXIT,
    LEGEND_ESCAPE,
};

void EscapeFromPage(ApplicationObject& application) {
    const uint32_t pageIndex = application.CurrentPageIndex();
    if (application.CurrentPage()->IsTopLevel()) {
        application.SetExitRequest(ExitWithoutSavingPrompt());
    } else if (application.CurrentPage()->GoBack()) {
        application.History().PushPageHistory(pageIndex, application.CurrentPageIndex());
    }
}

void ControlAreaClicked(ApplicationObject& application, const ActionObject& action, size_t) {
    if (action.Mouse().ClickKind == MOUSE_CLICK_RIGHT) {
        application.SetExitRequest(ExitWithoutSavingPrompt());
    }
}

void NavigationAreaClicked(ApplicationObject& application, const ActionObject& action, size_t line) {
    const bool isTopPage = application.CurrentPageIndex() == 0;
    if ((action.Code() != ACTION_CLICK && action.Code() != ACTION_SELECT) ||
        (isTopPage && line < LEGEND_SAVE_AND_EXIT)) {
        return;
    }
    switch (line) {
    case LEGEND_GENERAL_HELP:
        ShowEngineMessageBox(ENGINE_MESSAGE_GENERAL_HELP, POST_MSGBOX_OK | POST_MSGBOX_TEXT_LEFT);
        break;
    case LEGEND_PREVIOUS_VALUES:
        LoadPreviousValues(true);
        break;
    case LEGEND_DEFAULTS:
        RunHookWithArgs(HOOK_LOAD_DEFAULTS, LoadDefaultsHookDefault, &gStdDefaultsCache,
                        &ENGINE_MESSAGE_RECORDS[ENGINE_MESSAGE_LOAD_OPTIMIZED]);
        break;
    case LEGEND_SAVE_AND_EXIT:
        application.SetExitRequest(SaveChangesWithConfirm(ENGINE_MESSAGE_RECORDS[ENGINE_MESSAGE_SAVE_AND_EXIT]));
        gSettingsSaved = gSettingsSaved || application.IsExitRequested();
        break;
    case LEGEND_ESCAPE:
        EscapeFromPage(application);
        break;
    }
}

// The edges are included. The handler is told the clicked line, counted from the top.
struct HOT_CLICK_ENTRY {
    size_t screenColumns;
    uint32_t left;
    uint32_t top;
    uint32_t right;
    uint32_t bottom;
    void (*handler)(ApplicationObject& application, const ActionObject& action, size_t line);
};

constexpr HOT_CLICK_ENTRY gHotClickTable[] = {
    {SCREEN_MAX_COLUMNS, 1, 3, 65, 29, ControlAreaClicked},
    {SCREEN_MAX_COLUMNS, 67, 3, 99, 14, nullptr},
    {SCREEN_MAX_COLUMNS, 67, 16, 99, 29, NavigationAreaClicked},
    {SCREEN_FALLBACK_COLUMNS, 1, 3, 52, 21, ControlAreaClicked},
    {SCREEN_FALLBACK_COLUMNS, 54, 3, 78, 11, nullptr},
    {SCREEN_FALLBACK_COLUMNS, 54, 13, 78, 21, NavigationAreaClicked},
};

} // namespace

EFI_STATUS HandleHotClick(ApplicationObject& application, ActionObject& action) {
    if (!application.CurrentPage() || IsPageModal(application.CurrentPageIndex())) {
        return EFI_UNSUPPORTED;
    }
    const MOUSE_ACTION& mouse = action.Mouse();
    for (const HOT_CLICK_ENTRY& area : gHotClickTable) {
        if (area.screenColumns == gScreenColumns && mouse.Column >= area.left && mouse.Column <= area.right &&
            mouse.Row >= area.top && mouse.Row <= area.bottom) {
            if (area.handler) {
                area.handler(application, action, mouse.Row - area.top);
            }
            action.ClearAction();
            return EFI_SUCCESS;
        }
    }
    return EFI_UNSUPPORTED;
}
