#include "frontend/dialogs/message_box.h"

#include "frontend/nodes/screens.h"
#include "frontend/texts.h"
#include "frontend/theme.h"
#include "platform/debug.h"
#include "platform/text.h"
#include "resources/strings/text_mode.h"

UI_NODE* gMessageBoxTree = nullptr;
uint8_t gMessageBoxResult = POST_MSGBOX_SECOND_BUTTON;

namespace {

constexpr NodeName FRAME{62, 4096};
constexpr NodeName TITLE{65, 4099};
constexpr NodeName TEXT{66, 4100};
constexpr NodeName FIRST_BUTTON{67, 4101};
constexpr NodeName SECOND_BUTTON{68, 4102};

constexpr int32_t SINGLE_BUTTON_X = 480;

constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
    {.Name = FRAME, .Widget = WIDGET_TYPE_POPUP_PAGE, .Content = CONTENT_DIALOG_FRAME, .Style = {FULL_SCREEN}},
    {.Name = {63, 4097}, .Parent = FRAME, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::DIALOG_DIM}},
    {.Name = {64, 4098}, .Parent = FRAME, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::DIALOG_BAND, theme::Band(350)}},
    {.Name = TITLE,
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Content = CONTENT_LABEL,
     .Style = {theme::DIALOG_TITLE, At(225, 239), {PROP_WIDTH, 600}}},
    {.Name = TEXT,
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Content = CONTENT_LABEL,
     .Style = {theme::DIALOG_TEXT, At(225, 279), {PROP_WIDTH, 600}}},
    {.Name = FIRST_BUTTON,
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_OK,
     .Handler = MessageBoxYesAction,
     .Style = {theme::BUTTON, At(520, 534)}},
    {.Name = SECOND_BUTTON,
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_CANCEL,
     .Handler = MessageBoxNoAction,
     .Style = {theme::BUTTON, At(660, 534)}},
};

NodePtr BuildMessageBox(std::u16string_view title, std::u16string_view text, uint8_t kind, MSGBOX_ACTION action) {
    DebugPrint("Setup: dialog %s\n", title);
    NodePtr box = BuildLayoutTree(LAYOUT);
    NodeNamed(*box, TITLE).Item.Text = title;
    NodeNamed(*box, TEXT).Item.Text = text;
    UI_NODE& first = NodeNamed(*box, FIRST_BUTTON);
    UI_NODE& second = NodeNamed(*box, SECOND_BUTTON);
    first.Item.ActionCode = second.Item.ActionCode = action;

    const uint8_t buttons = kind & POST_MSGBOX_BUTTON_MASK;
    if (buttons == POST_MSGBOX_OK) {
        AppendNodeProperty(first, PROP_X, SINGLE_BUTTON_X);
        RemoveChildNode(second);
    } else if (buttons == POST_MSGBOX_YES_NO) {
        first.Item.TextId = STRING_YES;
        second.Item.TextId = STRING_NO;
    }
    return box;
}

} // namespace

void ShowActionBox(EFI_STRING_ID title, EFI_STRING_ID text, MSGBOX_ACTION action) {
    ShowPage(&InstallNodeTree(gMessageBoxTree,
                              BuildMessageBox(EngineText(title), EngineText(text), POST_MSGBOX_OK_CANCEL, action)));
}

void ShowActionBox(EngineMessage message, MSGBOX_ACTION action) {
    ShowActionBox(ENGINE_MESSAGE_RECORDS[message].TitleId, ENGINE_MESSAGE_RECORDS[message].TextId, action);
}

uint8_t ShowMessageBox(std::u16string_view title, std::u16string_view text, uint8_t kind) {
    // A box may be asked for while another waits for its answer: by a screenshot, or by a driver's timer.
    UI_NODE* box = nullptr;
    InstallNodeTree(box, BuildMessageBox(title, text, kind, MSGBOX_ACTION_CONFIRM));
    UI_NODE* const outer = std::exchange(gMessageBoxTree, box);
    gMessageBoxResult = POST_MSGBOX_SECOND_BUTTON;
    RunModalDialog(box);
    gMessageBoxTree = outer;
    FreeNodeTree(box);
    return std::exchange(gMessageBoxResult, POST_MSGBOX_SECOND_BUTTON);
}

uint8_t ShowMessageBoxIds(EFI_STRING_ID title, EFI_STRING_ID text, uint8_t kind) {
    return ShowMessageBox(EngineText(title), EngineText(text), kind);
}

uint8_t ShowMessageBoxIdText(EFI_STRING_ID title, std::u16string_view text, uint8_t kind) {
    return ShowMessageBox(EngineText(title), text, kind);
}

EFI_STATUS EFIAPI ShowMessageBoxText(const char16_t* title, const char16_t* text, uint8_t kind, uint8_t* result) {
    const uint8_t answer = ShowMessageBox(TextView(title), TextView(text), kind);
    if (result != nullptr) {
        *result = answer;
    }
    return EFI_SUCCESS;
}
