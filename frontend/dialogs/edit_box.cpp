#include "frontend/dialogs/edit_box.h"

#include "core/text/key_map.h"
#include "frontend/nodes/screens.h"
#include "frontend/texts.h"
#include "frontend/theme.h"
#include "resources/strings/dialogs.h"
#include "resources/strings/text_mode.h"

namespace {

constexpr NodeName FRAME{36864, 40960};
constexpr NodeName TITLE{36868, 40964};
constexpr NodeName PROMPT{36869, 40965};
constexpr NodeName FIELD{36870, 40966};

UI_NODE* gEditBoxTree = nullptr;
bool gTextAccepted = false;

// The field has put its text into the buffer.
void EditBoxCommitAction() {
    gTextAccepted = true;
    EndModalDialog();
}

void EditBoxOkAction() {
    NodeNamed(*gEditBoxTree, FIELD).Widget()->HandleKey(ACTION_SELECT);
}

constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
    {.Name = FRAME, .Widget = WIDGET_TYPE_POPUP_PAGE, .Content = CONTENT_DIALOG_FRAME, .Style = {theme::DIALOG_PAGE}},
    {.Name = {36865, 40961}, .Parent = FRAME, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::DIALOG_DIM}},
    {.Name = {36866, 40962},
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {theme::DIALOG_BAND, theme::Band(400)}},
    {.Name = TITLE,
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Style = {theme::DIALOG_TITLE, At(222, 239), {PROP_WIDTH, 512}}},
    {.Name = PROMPT,
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Style = {theme::DIALOG_TEXT, At(222, 275), {PROP_WIDTH, 512}}},
    {.Name = FIELD,
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_EDIT_BOX,
     .Content = CONTENT_EDIT_FIELD,
     .Handler = EditBoxCommitAction,
     .Display = DISPLAY_STYLE_STRING,
     .Data = DATA_STYLE_STRING,
     .Style = {theme::FIELD_FRAME, Box(222, 475, 522, 30), {PROP_FONT_SIZE, 16}}},
    {.Name = {36871, 40967},
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_OK,
     .Handler = EditBoxOkAction,
     .Style = {theme::BUTTON, At(470, 526)}},
    {.Name = {36872, 40968},
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_CANCEL,
     .Handler = EndModalDialog,
     .Style = {theme::BUTTON, At(610, 526)}},
};

} // namespace

bool ShowEditBox(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID prompt, char16_t* buffer,
                 size_t maxLength) {
    UI_NODE& tree = InstallNodeTree(gEditBoxTree, BuildLayoutTree(LAYOUT));
    const bool ownTexts = package == nullptr;
    NodeNamed(tree, TITLE).Item.Text = ownTexts ? EngineText(STRING_EDIT_BOX_TITLE) : HiiText(package, title);
    NodeNamed(tree, PROMPT).Item.Text = ownTexts ? EngineText(STRING_EDIT_BOX_PROMPT) : HiiText(package, prompt);
    NodeNamed(tree, FIELD).Item.As<ITEM_TEXT>().Buffer = {buffer, maxLength + 1};
    RunModalDialog(gEditBoxTree);
    // The field must not outlive the caller's buffer.
    FreeNodeTree(gEditBoxTree);
    return std::exchange(gTextAccepted, false);
}
