#include "frontend/dialogs/popup_list.h"

#include "frontend/dialogs/message_box.h"
#include "frontend/nodes/screens.h"
#include "frontend/texts.h"
#include "frontend/theme.h"
#include "gui/front_end.h"
#include "platform/debug.h"
#include "resources/strings/dialogs.h"
#include "resources/strings/text_mode.h"

UI_NODE* gPopupListTree = nullptr;

namespace {

constexpr NodeName FRAME{17, 16384};
constexpr NodeName BAND{24, 24};
constexpr NodeName TITLE{20, 16387};
constexpr NodeName LEGEND{27, 16394};
constexpr NodeName BODY{25, 16392};
constexpr NodeName LIST{21, 16388};
constexpr NodeName BUTTONS{28, 16395};

constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
    {.Name = FRAME,
     .Widget = WIDGET_TYPE_POPUP_PAGE,
     .Content = CONTENT_POPUP_LIST_FRAME,
     .Style = {theme::DIALOG_PAGE}},
    {.Name = {18, 16385}, .Parent = FRAME, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::DIALOG_DIM}},
    {.Name = BAND,
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_ROW,
     .Style = {theme::DIALOG_BAND,
               theme::Band(0),
               {PROP_AUTO_HEIGHT, true},
               {PROP_BOX_MARGIN_X, 256},
               {PROP_BOX_MARGIN_Y, 5},
               {PROP_BOX_SPACING_Y, 4}}},
    {.Name = TITLE,
     .Parent = BAND,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Content = CONTENT_LABEL,
     .Style = {theme::DIALOG_TITLE, {PROP_WIDTH, 512}}},
    {.Name = LEGEND,
     .Parent = BAND,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Content = CONTENT_LABEL,
     .Style = {theme::DIALOG_TEXT, {PROP_WIDTH, 512}}},
    {.Name = {26, 16393}, .Parent = BAND, .Widget = WIDGET_TYPE_SEPARATOR, .Style = {theme::DIALOG_SEPARATOR}},
    {.Name = BODY, .Parent = BAND, .Style = {Size(512, 360), {PROP_PAGE_KEY_MODE, PAGE_KEYS_WRAP}}},
    {.Name = LIST,
     .Parent = BODY,
     .Widget = WIDGET_TYPE_LIST_BOX,
     .Content = CONTENT_STRING_LIST,
     .Style = {theme::LIST, Box(0, 0, 512, 300)}},
    {.Name = BUTTONS, .Parent = BODY, .Style = {Box(0, 300, 512, 60)}},
    {.Name = {22, 16389},
     .Parent = BUTTONS,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_OK,
     .Handler = EndModalDialog,
     .Style = {theme::BUTTON, At(240, 15)}},
    {.Name = {23, 16390},
     .Parent = BUTTONS,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_CANCEL,
     .Handler = EndModalDialog,
     .Style = {theme::BUTTON, At(380, 15)}},
};

std::optional<uint16_t> gChosenRow;

std::optional<uint16_t> RunPopupList(std::u16string title, std::u16string legend, std::vector<std::u16string> rows) {
    DebugPrint("Setup: dialog %s\n", title);
    UI_NODE& tree = InstallNodeTree(gPopupListTree, BuildLayoutTree(LAYOUT));
    NodeNamed(tree, TITLE).Item.Text = std::move(title);
    NodeNamed(tree, LEGEND).Item.Text = std::move(legend);
    NodeNamed(tree, LIST).Item.As<ITEM_STRING_LIST>().Strings = std::move(rows);
    RunModalDialog(gPopupListTree);
    return std::exchange(gChosenRow, std::nullopt);
}

} // namespace

EFI_STATUS EFIAPI ShowGuiPostMenu(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID legend,
                                  POST_MENU_ITEM* items, uint16_t count, uint16_t* selection) {
    if (items == nullptr || selection == nullptr) {
        return EFI_INVALID_PARAMETER;
    }
    std::vector<uint16_t> listed;
    std::vector<std::u16string> rows;
    for (uint16_t index = 0; index < count; ++index) {
        if (items[index].IsListed()) {
            listed.push_back(index);
            rows.push_back(HiiText(package, items[index].TextId));
        }
    }
    if (listed.empty()) {
        ShowActionBox(STRING_ERROR, STRING_NO_VALID_FILE, MSGBOX_ACTION_EMPTY_LIST_NOTICE);
        return EFI_UNSUPPORTED;
    }
    const std::optional<uint16_t> row =
        RunPopupList(HiiText(package, title), HiiText(package, legend), std::move(rows));
    *selection = listed[row.value_or(0)];
    return row ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

bool TakeModalListChoice(uint16_t row) {
    if (!gModalDialogActive || gShownTree != gPopupListTree) {
        return false;
    }
    gChosenRow = row;
    EndModalDialog();
    return true;
}
