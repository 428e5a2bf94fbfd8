#include "frontend/dialogs/date_time_popup.h"

#include "frontend/dialogs/message_box.h"
#include "frontend/nodes/node_refresh.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/nodes/screens.h"
#include "frontend/theme.h"
#include "resources/strings/dialogs.h"
#include "resources/strings/text_mode.h"

namespace {

UI_NODE* gDateTimeTree = nullptr;
EFI_TIME gEditedTime{};
// The fields follow the clock until the user starts to edit one.
bool gTicking = false;

void RefreshFields() {
    RefreshNodeValues(gDateTimeTree);
    UpdateNodeTree(gDateTimeTree);
}

void DateTimeTick() {
    if (gTicking && !EFI_ERROR(gRT->GetTime(&gEditedTime, nullptr))) {
        RefreshFields();
    }
}

void DateTimeFieldAction(const NodeEvent& event) {
    if (event.code == WIDGET_EVENT_EDITING) {
        gTicking = false;
    } else {
        RefreshFields();
    }
}

void SaveDateTimeAction() {
    ReturnToCurrentPage();
    if (EFI_ERROR(gRT->SetTime(&gEditedTime))) {
        ShowMessageBoxIds(STRING_ERROR, STRING_CLOCK_NOT_SET, POST_MSGBOX_OK);
    }
}

constexpr NodeName Named(uint32_t id) {
    constexpr uint32_t KEY_OFFSET = 27;
    return {id, id + KEY_OFFSET};
}

constexpr NodeName FRAME = Named(40960);
constexpr NodeName DATE_ROW = Named(40965);
constexpr NodeName TIME_ROW = Named(40975);
constexpr NodeName BUTTONS = Named(40984);

constexpr int16_t LEFT = 225;
constexpr int16_t FIELD_WIDTH = 120;
constexpr int16_t COLUMN = 150;
constexpr int16_t CAPTION_HEIGHT = 22;
constexpr int16_t FIELD_HEIGHT = 42;
constexpr int32_t HALF_SECOND = 5;

// The rows hand an arrow key past their ends on to the dialog, which goes round all its fields and buttons.
constexpr theme::Style ROW = {Size(3 * COLUMN, CAPTION_HEIGHT + FIELD_HEIGHT)};
constexpr theme::Style CAPTION = {
    theme::LABEL, Size(FIELD_WIDTH, CAPTION_HEIGHT), {PROP_MARGIN_X, 3}, {PROP_TEXT_COLOR, theme::TEXT_SOFT}};
constexpr theme::Style FIELD = {theme::FIELD_FRAME,
                                Box(0, CAPTION_HEIGHT, FIELD_WIDTH, FIELD_HEIGHT),
                                {PROP_FONT_SIZE, 20},
                                {PROP_EDIT_COMMIT_ON_CHANGE, true}};
constexpr theme::Style DIVIDER = {theme::LABEL,
                                  Box(0, CAPTION_HEIGHT, COLUMN - FIELD_WIDTH, FIELD_HEIGHT),
                                  {PROP_FONT_SIZE, 20},
                                  {PROP_TEXT_ALIGN, ALIGN_CENTER}};

constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
    {.Name = FRAME,
     .Widget = WIDGET_TYPE_POPUP_PAGE,
     .Content = CONTENT_DIALOG_FRAME,
     .Handler = DateTimeTick,
     .Style = {FULL_SCREEN, {PROP_PAGE_TIMER, HALF_SECOND}}},
    {.Name = Named(40961), .Parent = FRAME, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::DIALOG_DIM}},
    {.Name = Named(40962),
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {theme::DIALOG_BAND, theme::Band(350)}},
    {.Name = Named(40963),
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_DATE_TIME_TITLE,
     .Style = {theme::DIALOG_TITLE, At(LEFT, 239), {PROP_WIDTH, 600}}},
    {.Name = Named(40964),
     .Parent = FRAME,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_DATE_TIME_HINT,
     .Style = {theme::DIALOG_TEXT, At(LEFT, 279), {PROP_WIDTH, 600}}},
    {.Name = DATE_ROW, .Parent = FRAME, .Style = {ROW, At(LEFT - 3, 336)}},
    {.Name = TIME_ROW, .Parent = FRAME, .Style = {ROW, At(LEFT - 3, 420)}},
    {.Name = BUTTONS, .Parent = FRAME, .Style = {Box(520, 534, 270, 35)}},
    {.Name = Named(40985),
     .Parent = BUTTONS,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_DATE_TIME_SAVE,
     .Handler = SaveDateTimeAction,
     .Style = {theme::BUTTON}},
    {.Name = Named(40986),
     .Parent = BUTTONS,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_DATE_TIME_CANCEL,
     .Handler = ReturnToCurrentPage,
     .Style = {theme::BUTTON, At(140, 0)}},
};

// A field has the id given here, its caption the one before, and the divider behind it the next.
struct TimeField {
    uint32_t id;
    CONTENT_TYPE content;
    EFI_STRING_ID caption;
};

constexpr TimeField DATE_FIELDS[] = {{40970, CONTENT_MONTH, STRING_DATE_TIME_MONTH},
                                     {40973, CONTENT_DAY, STRING_DATE_TIME_DAY},
                                     {40967, CONTENT_YEAR, STRING_DATE_TIME_YEAR}};
constexpr TimeField TIME_FIELDS[] = {{40977, CONTENT_HOUR, STRING_DATE_TIME_HOUR},
                                     {40980, CONTENT_MINUTE, STRING_DATE_TIME_MINUTE},
                                     {40983, CONTENT_SECOND, STRING_DATE_TIME_SECOND}};

void AddFields(UI_NODE& row, std::span<const TimeField> fields, EFI_STRING_ID divider) {
    int32_t x = 0;
    for (const TimeField& field : fields) {
        AppendLayoutNode(row, {.Name = Named(field.id - 1),
                               .Widget = WIDGET_TYPE_TEXT_LABEL,
                               .Text = field.caption,
                               .Style = {CAPTION, {PROP_X, x}}});
        UI_NODE& editor = AppendLayoutNode(row, {.Name = Named(field.id),
                                                 .Widget = WIDGET_TYPE_EDIT_BOX,
                                                 .Content = field.content,
                                                 .Handler = DateTimeFieldAction,
                                                 .Display = DISPLAY_STYLE_INT16,
                                                 .Data = DATA_STYLE_INT16,
                                                 .Style = {FIELD, {PROP_X, x}}});
        editor.Item.As<ITEM_TIME>().Time = &gEditedTime;
        if (&field != &fields.back()) {
            AppendLayoutNode(row, {.Name = Named(field.id + 1),
                                   .Widget = WIDGET_TYPE_TEXT_LABEL,
                                   .Text = divider,
                                   .Style = {DIVIDER, {PROP_X, x + FIELD_WIDTH}}});
        }
        x += COLUMN;
    }
}

} // namespace

void ShowDateTimePopup() {
    gTicking = true;
    gRT->GetTime(&gEditedTime, nullptr);
    UI_NODE& tree = InstallNodeTree(gDateTimeTree, BuildLayoutTree(LAYOUT));
    AddFields(NodeNamed(tree, DATE_ROW), DATE_FIELDS, STRING_DATE_SEPARATOR);
    AddFields(NodeNamed(tree, TIME_ROW), TIME_FIELDS, STRING_TIME_SEPARATOR);
    ShowPage(&tree);
}
