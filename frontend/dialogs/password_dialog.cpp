#include "frontend/dialogs/password_dialog.h"

#include "core/text/key_map.h"
#include "forms/ifr/ifr_fields.h"
#include "frontend/binding/password_questions.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/screens.h"
#include "frontend/texts.h"
#include "frontend/theme.h"
#include "gui/app/application.h"
#include "gui/widgets/edit_box.h"
#include "platform/debug.h"
#include "platform/text.h"
#include "resources/strings/dialogs.h"
#include "resources/strings/text_mode.h"

UI_NODE* gPasswordDialog = nullptr;

namespace {

enum PASSWORD_RESULT {
    PASSWORD_RESULT_SET = 1,
    PASSWORD_RESULT_CLEAR,
    PASSWORD_RESULT_INVALID,
    PASSWORD_RESULT_WRONG_CURRENT,
    PASSWORD_RESULT_REFUSED,
};

constexpr char16_t FIRST_PRINTABLE = u' ';
constexpr char16_t LAST_PRINTABLE = u'~';

const SETUP_CONTROL_RECORD* gQuestion = nullptr;
bool gOldPasswordRequired = false;

// The only copies of what was typed: the widgets are handed stars.
PoolArray<char16_t> gCurrentText;
PoolArray<char16_t> gNewText;
PoolArray<char16_t> gConfirmationText;

void ClearPasswordFields() {
    for (PoolArray<char16_t>* text : {&gCurrentText, &gNewText, &gConfirmationText}) {
        WipeMemory(text->data(), text->size() * sizeof(char16_t));
    }
}

PASSWORD_RESULT ValidatePasswordDialog() {
    const std::u16string_view current = BoundedText(gCurrentText);
    const std::u16string_view password = BoundedText(gNewText);
    const std::u16string_view confirmation = BoundedText(gConfirmationText);
    if (current.empty() && gOldPasswordRequired) {
        return PASSWORD_RESULT_INVALID;
    }
    if (!current.empty()) {
        if (!CheckQuestionPassword(*gQuestion, gCurrentText)) {
            return PASSWORD_RESULT_WRONG_CURRENT;
        }
        if (password.empty() && confirmation.empty() && !IsDrivePassword(*gQuestion)) {
            return PASSWORD_RESULT_CLEAR;
        }
    }
    if (password.size() < GetMinimumValue(gQuestion->Opcode) || password != confirmation) {
        return PASSWORD_RESULT_INVALID;
    }
    return StoreQuestionPassword(*gQuestion, gNewText) ? PASSWORD_RESULT_SET : PASSWORD_RESULT_REFUSED;
}

void ReportResult(PASSWORD_RESULT result) {
    switch (result) {
    case PASSWORD_RESULT_SET:
        RefreshTreeValues();
        return ReturnToCurrentPage();
    case PASSWORD_RESULT_CLEAR:
        return ShowActionBox(ENGINE_MESSAGE_CLEAR_PASSWORD, MSGBOX_ACTION_APPLY_STRING);
    case PASSWORD_RESULT_INVALID:
        return ShowActionBox(ENGINE_MESSAGE_INVALID_PASSWORD, MSGBOX_ACTION_APPLY_PASSWORD);
    case PASSWORD_RESULT_WRONG_CURRENT:
        return ShowActionBox(STRING_ERROR, STRING_WRONG_CURRENT_PASSWORD, MSGBOX_ACTION_APPLY_PASSWORD);
    case PASSWORD_RESULT_REFUSED:
        return ShowActionBox(STRING_ERROR, STRING_PASSWORD_NOT_STORED, MSGBOX_ACTION_APPLY_PASSWORD);
    }
}

void PasswordOkHandler() {
    const PASSWORD_RESULT result = ValidatePasswordDialog();
    ClearPasswordFields();
    FreeNodeTree(gPasswordDialog);
    ReportResult(result);
}

void PasswordCancelHandler() {
    ClearPasswordFields();
    ReturnToCurrentPage();
}

void PasswordFrameHandler(const NodeEvent& event) {
    if (event.code == WIDGET_EVENT_CANCEL) {
        PasswordCancelHandler();
    }
}

constexpr NodeName FRAME{24, 8192};
constexpr NodeName ROWS{28, 8196};
constexpr NodeName CURRENT_ROW{29, 8197};
constexpr NodeName CURRENT_FIELD{31, 8199};
constexpr NodeName NEW_ROW{32, 8200};
constexpr NodeName NEW_FIELD{34, 8208};
constexpr NodeName CONFIRMATION_ROW{35, 8209};
constexpr NodeName CONFIRMATION_FIELD{37, 8211};
constexpr NodeName OK_BUTTON{38, 8212};

// Enter moves on from field to field, and from the last one to Ok.
void FocusOkButton() {
    CGuiApplication::GetInstance().SetFocus(NodeNamed(*gPasswordDialog, OK_BUTTON).View);
}

constexpr theme::Style ROW = {Size(600, 50), {PROP_BOX_MARGIN_Y, 10}, {PROP_BOX_SPACING_X, 10}};
constexpr theme::Style CAPTION = {theme::LABEL, Size(246, 30), {PROP_FONT_SIZE, 15}};
constexpr theme::Style FIELD = {theme::FIELD_FRAME, Size(280, 30), {PROP_FONT_SIZE, 15}};
constexpr theme::Style BUTTON = {theme::BUTTON, Size(100, 36)};

constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
    {.Name = FRAME,
     .Widget = WIDGET_TYPE_POPUP_PAGE,
     .Content = CONTENT_PASSWORD_FRAME,
     .Handler = PasswordFrameHandler,
     .Style = {FULL_SCREEN}},
    {.Name = {25, 8193}, .Parent = FRAME, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::DIALOG_DIM}},
    {.Name = {26, 8194}, .Parent = FRAME, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::DIALOG_BAND, theme::Band(350)}},
    {.Name = {27, 8195},
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_PASSWORD_DIALOG_TITLE,
     .Style = {theme::DIALOG_TITLE, At(200, 244), {PROP_WIDTH, 600}, {PROP_FONT_SIZE, 25}}},
    {.Name = ROWS, .Parent = FRAME, .Widget = WIDGET_TYPE_VERTICAL_LIST, .Style = {Box(200, 350, 620, 170)}},
    {.Name = CURRENT_ROW, .Parent = ROWS, .Widget = WIDGET_TYPE_ROW, .Style = {ROW}},
    {.Name = {30, 8198},
     .Parent = CURRENT_ROW,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_ENTER_CURRENT_PASSWORD,
     .Style = {CAPTION}},
    {.Name = CURRENT_FIELD,
     .Parent = CURRENT_ROW,
     .Widget = WIDGET_TYPE_EDIT_BOX,
     .Content = CONTENT_PASSWORD_FIELD,
     .Display = DISPLAY_STYLE_PASSWORD,
     .Data = DATA_STYLE_STRING,
     .Style = {FIELD}},
    {.Name = NEW_ROW, .Parent = ROWS, .Widget = WIDGET_TYPE_ROW, .Style = {ROW}},
    {.Name = {33, 8201},
     .Parent = NEW_ROW,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_CREATE_NEW_PASSWORD,
     .Style = {CAPTION}},
    {.Name = NEW_FIELD,
     .Parent = NEW_ROW,
     .Widget = WIDGET_TYPE_EDIT_BOX,
     .Content = CONTENT_PASSWORD_FIELD,
     .Display = DISPLAY_STYLE_PASSWORD,
     .Data = DATA_STYLE_STRING,
     .Style = {FIELD}},
    {.Name = CONFIRMATION_ROW, .Parent = ROWS, .Widget = WIDGET_TYPE_ROW, .Style = {ROW}},
    {.Name = {36, 8210},
     .Parent = CONFIRMATION_ROW,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_CONFIRM_NEW_PASSWORD,
     .Style = {CAPTION}},
    {.Name = CONFIRMATION_FIELD,
     .Parent = CONFIRMATION_ROW,
     .Widget = WIDGET_TYPE_EDIT_BOX,
     .Content = CONTENT_PASSWORD_FIELD,
     .Handler = FocusOkButton,
     .Display = DISPLAY_STYLE_PASSWORD,
     .Data = DATA_STYLE_STRING,
     .Style = {FIELD}},
    {.Name = OK_BUTTON,
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_OK,
     .Handler = PasswordOkHandler,
     .Style = {BUTTON, At(500, 526)}},
    {.Name = {39, 8213},
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_CANCEL,
     .Handler = PasswordCancelHandler,
     .Style = {BUTTON, At(636, 526)}},
};

bool BindField(NodeName field, PoolArray<char16_t>& text) {
    if (!text.Resize(GetMaximumValue(gQuestion->Opcode) + 1)) {
        return false;
    }
    NodeNamed(*gPasswordDialog, field).Item.As<ITEM_TEXT>().Buffer = text;
    return true;
}

bool PreparePasswordDialog() {
    ClearPasswordFields();
    InstallNodeTree(gPasswordDialog, BuildLayoutTree(LAYOUT));
    if (!BindField(CURRENT_FIELD, gCurrentText) || !BindField(NEW_FIELD, gNewText) ||
        !BindField(CONFIRMATION_FIELD, gConfirmationText)) {
        return false;
    }
    gOldPasswordRequired = IsPasswordSet(*gQuestion);
    if (!gOldPasswordRequired) {
        RemoveChildNode(NodeNamed(*gPasswordDialog, CURRENT_ROW));
    }
    return true;
}

} // namespace

void OpenPasswordDialog(const SETUP_CONTROL_RECORD& question) {
    gQuestion = &question;
    ReopenPasswordDialog();
}

void ReopenPasswordDialog() {
    FreeNodeTree(gMessageBoxTree);
    if (PreparePasswordDialog()) {
        DebugPrint("Setup: dialog %s\n", EngineText(STRING_PASSWORD_DIALOG_TITLE));
        ShowPage(gPasswordDialog);
    } else {
        ReturnToCurrentPage();
    }
}

void ClearQuestionPassword() {
    ReportResult(StoreQuestionPassword(*gQuestion, gNewText) ? PASSWORD_RESULT_SET : PASSWORD_RESULT_REFUSED);
}

void PasswordFieldInput(UI_NODE& field, WidgetEvent& event) {
    const std::span<char16_t> text = field.Item.As<ITEM_TEXT>().Buffer;
    const size_t length = BoundedText(text).size();
    if (event.code == ACTION_BACKSPACE) {
        text[length > 0 ? length - 1 : 0] = u'\0';
        return;
    }
    const auto typed = event.value.As<char16_t>();
    const bool taken = typed >= FIRST_PRINTABLE && typed <= LAST_PRINTABLE && length + 1 < text.size();
    if (taken) {
        text[length] = IgnoresPasswordCase(*gQuestion) ? ToUpperAscii(typed) : typed;
    }
    event.value = TypedValue::From(taken ? u'*' : REJECTED_CHARACTER);
}
