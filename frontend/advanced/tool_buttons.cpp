/*
 * Handles the events of the hot key, language and FAQ buttons. The first two offer an event to the
 * tooltip code and act only when it declines. The FAQ button shows a card instead, built anew from
 * a constant layout table, held in one file-wide pointer and freed when the pointer leaves.
 */
#include "frontend/advanced/tool_buttons.h"

#include "frontend/actions/hot_keys.h"
#include "frontend/dialogs/language_list.h"
#include "frontend/dialogs/tooltips.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/nodes/screens.h"
#include "frontend/theme.h"
#include "resources/strings/advanced_mode.h"

namespace {

constexpr NodeName FAQ_FRAME{28717, 30772};
constexpr NodeName FAQ_BODY{28719, 30774};

// Parents stand before the nodes that name them. Positions inside the body are relative to the
// card: the picture spans 10 to 91 across, and the text 101 to 291 of the 300 units.
constexpr LAYOUT_NODE_RECORD FAQ_LAYOUT[] = {
    {.Name = FAQ_FRAME,
     .Widget = WIDGET_TYPE_POPUP_PAGE,
     .Style = {Box(700, 609, 300, 100), {PROP_BACK_COLOR, theme::TEXT_SOFT}}},
    {.Name = {28718, 30773},
     .Parent = FAQ_FRAME,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {Size(300, 100), {PROP_BACK_COLOR, theme::TEXT}, {PROP_ALPHA, 0x80}}},
    {.Name = FAQ_BODY, .Parent = FAQ_FRAME, .Style = {Size(300, 100)}},
    {.Name = {28720, 30775},
     .Parent = FAQ_BODY,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {Box(10, 10, 81, 81), {PROP_IMAGE_ID, PICTURE_FAQ}}},
    {.Name = {28721, 30776},
     .Parent = FAQ_BODY,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_FAQ_HINT,
     .Style = {theme::LABEL, Box(101, 10, 190, 81), {PROP_TEXT_COLOR, theme::BLACK}, {PROP_FONT_SIZE, 12}}},
};

UI_NODE* gFaqPopup = nullptr;

} // namespace

void HotKeysButtonAction(const NodeEvent& event) {
    if (!HandleTooltipEvent(event, STRING_HOT_KEYS_TOOLTIP)) {
        HelpHotKey();
    }
}

void LanguageButtonAction(const NodeEvent& event) {
    // While the list is open, entering the button is ignored, so no tooltip comes up beside the
    // list.
    if (event.code == WIDGET_EVENT_POINTER_ENTER && IsLanguageListShown()) {
        return;
    }
    if (!HandleTooltipEvent(event, STRING_LANGUAGE_TOOLTIP)) {
        gCurrentFocusInfo = &event.node;
        BuildLanguageList(event.node);
    }
}

void FaqButtonAction(const NodeEvent& event) {
    // Any event but leaving shows the card, a click included.
    if (event.code == WIDGET_EVENT_POINTER_LEAVE) {
        FreeNodeTree(gFaqPopup);
    } else {
        InstallNodeTree(gFaqPopup, BuildLayoutTree(FAQ_LAYOUT));
        ShowOverlay(gFaqPopup);
    }
}
