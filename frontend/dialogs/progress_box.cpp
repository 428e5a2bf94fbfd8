#include "frontend/dialogs/progress_box.h"

#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/screens.h"
#include "frontend/run/pointer_binding.h"
#include "frontend/texts.h"
#include "frontend/theme.h"
#include "gui/app/application.h"
#include "platform/text.h"
#include "resources/strings/dialogs.h"

namespace {

constexpr NodeName FRAME{69, 4096};
constexpr NodeName TITLE{72, 4099};
constexpr NodeName TEXT{73, 4100};
constexpr NodeName PERCENTAGE{74, 4101};
constexpr NodeName BAR{75, 4102};

constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
    {.Name = FRAME, .Content = CONTENT_PROGRESS_FRAME, .Style = {FULL_SCREEN}},
    {.Name = {70, 4097}, .Parent = FRAME, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::DIALOG_DIM}},
    {.Name = {71, 4098}, .Parent = FRAME, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::DIALOG_BAND, theme::Band(350)}},
    {.Name = TITLE,
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Content = CONTENT_LABEL,
     .Style = {theme::DIALOG_TITLE, At(225, 254), {PROP_WIDTH, 600}}},
    {.Name = TEXT,
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Content = CONTENT_LABEL,
     .Style = {theme::DIALOG_TEXT, At(225, 304), {PROP_WIDTH, 600}}},
    {.Name = PERCENTAGE,
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Content = CONTENT_LABEL,
     .Style = {theme::PARAGRAPH, At(300, 404), {PROP_WIDTH, 400}}},
    {.Name = BAR,
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_LEVEL_BAR,
     .Content = CONTENT_PROGRESS,
     .Display = DISPLAY_STYLE_INT64,
     .Style = {Box(300, 450, 400, 30), {PROP_BACK_COLOR, theme::FIELD}}},
};

constexpr size_t FULL_PERCENT = 100;

UI_NODE* gProgressBoxTree = nullptr;

void PaintProgressBox(const char16_t* title, const char16_t* text, size_t percent, std::u16string percentText) {
    if (gProgressBoxTree == nullptr) {
        InstallNodeTree(gProgressBoxTree, BuildLayoutTree(LAYOUT));
    }
    NodeNamed(*gProgressBoxTree, TITLE).Item.Text = TextView(title);
    NodeNamed(*gProgressBoxTree, TEXT).Item.Text = TextView(text);
    NodeNamed(*gProgressBoxTree, PERCENTAGE).Item.Text = std::move(percentText);
    NodeNamed(*gProgressBoxTree, BAR).Item.Number = static_cast<uint16_t>(std::min(percent, FULL_PERCENT));
    RefreshNodeValues(gProgressBoxTree);

    const bool wasActive = std::exchange(gModalDialogActive, true);
    ShowPage(gProgressBoxTree);
    CGuiApplication::GetInstance().ClearLeftHeld();
    RunOneModalTurn();
    gModalDialogActive = wasActive;
}

} // namespace

EFI_STATUS EFIAPI ShowGuiProgressBox(uint8_t command, const char16_t* title, const char16_t* text, const char16_t*,
                                     size_t percent, void** box, POST_KEY_ENTRY*) {
    if (gST->ConOut == nullptr) {
        return EFI_NOT_READY;
    }
    switch (command) {
    case POST_PROGRESS_CREATE:
        SetPointerVisible(false);
        PaintProgressBox(title, text, percent, {});
        break;
    case POST_PROGRESS_UPDATE:
        if (box == nullptr) {
            return EFI_UNSUPPORTED;
        }
        PaintProgressBox(title, text, percent, EngineText(STRING_PROGRESS_PREFIX) + FormatText(u"%d%%", percent));
        break;
    case POST_PROGRESS_CLOSE:
        SetPointerVisible(true);
        ReturnToCurrentPage();
        break;
    default:
        break;
    }
    return EFI_SUCCESS;
}
