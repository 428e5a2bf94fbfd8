#include "frontend/dialogs/list_dialog.h"

#include "frontend/nodes/screens.h"
#include "frontend/texts.h"
#include "frontend/theme.h"
#include "platform/debug.h"
#include "resources/strings/text_mode.h"

namespace {

constexpr NodeName FRAME{40960, 40970};
constexpr NodeName BODY{40963, 40973};
constexpr NodeName TITLE{40964, 40974};
constexpr NodeName HINT{40966, 40976};
constexpr NodeName LIST{40967, 40977};
constexpr NodeName OK_BUTTON{40968, 40978};

constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
    {.Name = FRAME, .Widget = WIDGET_TYPE_POPUP_PAGE, .Content = CONTENT_DIALOG_FRAME, .Style = {theme::DIALOG_PAGE}},
    {.Name = {40961, 40971}, .Parent = FRAME, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::DIALOG_DIM}},
    {.Name = {40962, 40972},
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {theme::DIALOG_BAND, theme::Band(410)}},
    {.Name = BODY,
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_ROW,
     .Style = {Box(256, 239, 512, 360), {PROP_BOX_SPACING_Y, 6}}},
    {.Name = TITLE,
     .Parent = BODY,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Content = CONTENT_LABEL,
     .Style = {theme::DIALOG_TITLE, {PROP_WIDTH, 512}}},
    {.Name = HINT,
     .Parent = BODY,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Content = CONTENT_LABEL,
     .Style = {theme::DIALOG_TEXT, {PROP_WIDTH, 512}}},
    {.Name = {40965, 40975}, .Parent = BODY, .Widget = WIDGET_TYPE_SEPARATOR, .Style = {theme::DIALOG_SEPARATOR}},
    {.Name = LIST,
     .Parent = BODY,
     .Widget = WIDGET_TYPE_LIST_BOX,
     .Content = CONTENT_STRING_LIST,
     .Style = {theme::LIST, Size(512, 240)}},
    {.Name = OK_BUTTON,
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Content = CONTENT_BUTTON,
     .Text = STRING_OK,
     .Style = {theme::BUTTON, At(498, 594)}},
    {.Name = {40969, 40979},
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_CANCEL,
     .Handler = ReturnToCurrentPage,
     .Style = {theme::BUTTON, At(638, 594)}},
};

UI_NODE* gListDialogTree = nullptr;

} // namespace

void ShowListDialog(ListDialog dialog) {
    DebugPrint("Setup: dialog %s\n", EngineText(dialog.Title));
    UI_NODE& tree = InstallNodeTree(gListDialogTree, BuildLayoutTree(LAYOUT));
    NodeNamed(tree, TITLE).Item.TextId = dialog.Title;
    NodeNamed(tree, HINT).Item.TextId = dialog.Hint;
    UI_ITEM_DATA& list = NodeNamed(tree, LIST).Item;
    list.As<ITEM_STRING_LIST>().Strings = std::move(dialog.Rows);
    list.Handler = dialog.OnRow;

    UI_NODE& ok = NodeNamed(tree, OK_BUTTON);
    ok.Item.Handler = dialog.OnOk;
    if (!dialog.OnOk) {
        RemoveChildNode(ok);
    }
    ShowPage(&tree, &ok);
}
