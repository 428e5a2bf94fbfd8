#include "frontend/dialogs/change_review.h"

#include "frontend/actions/message_box_actions.h"
#include "frontend/dialogs/change_log.h"
#include "frontend/dialogs/list_dialog.h"
#include "frontend/favorites/favorites.h"
#include "frontend/texts.h"
#include "gui/app/application.h"
#include "resources/strings/dialogs.h"
#include "resources/strings/text_mode.h"

namespace {

std::vector<std::u16string> OrNoChanges(std::vector<std::u16string> lines) {
    if (lines.empty()) {
        lines.push_back(EngineText(STRING_NO_CHANGES));
    }
    return lines;
}

void SaveAndExitAction() {
    if (!SaveAllSettings()) {
        return;
    }
    WritePendingChangeLog();
    SaveFavorites();
    gResetRequired = true;
    CGuiApplication::GetInstance().Quit();
}

} // namespace

void OpenChangeReview() {
    ShowListDialog({.Title = STRING_SAVE_AND_RESET_TITLE,
                    .Hint = STRING_SAVE_AND_RESET_QUESTION,
                    .Rows = OrNoChanges(CollectSettingChanges()),
                    .OnOk = SaveAndExitAction});
}

void ShowHistoryAction() {
    ShowListDialog({.Title = STRING_HISTORY_TITLE, .Hint = STRING_HISTORY_HINT, .Rows = OrNoChanges(ReadChangeLog())});
}
