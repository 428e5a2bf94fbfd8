/*
 * Describes the fan page as constant node records and builds its tree from them. BuildFanPage
 * turns LAYOUT into nodes, then adds a selector button and a curve editor for each entry of FANS.
 * The page's logic finds the fixed nodes by their NodeName but the buttons, editors and points by
 * their index among their parent's children, so the order in which they are appended is part of
 * the contract. Most sizes are in layout units; the editor and its points are sized in screen
 * pixels, because they have to match the curve exactly.
 */
#include "frontend/fan/fan_page_layout.h"

#include "frontend/fan/fan_control.h"
#include "frontend/theme.h"
#include "gui/widgets/fan_curve_point.h"

namespace fan_page {
namespace {

using namespace theme;

// The room around the plot, which lets a point at the edge of the curve stay inside its editor.
// CURVE_AREA begins at 325, 244, so the plot begins at 335, 254, which is 46, 32 inside the chart
// picture. Moving the area or the picture alone would put the curve off the printed grid.
constexpr int16_t CURVE_MARGIN = 10;
// Follows the editor's own key, 0xE000. The point with index 3 gets 0xE004.
constexpr uint32_t FIRST_POINT_KEY = 0xE001;

// The names from here to BUTTON_ROW serve only as parents within the layout. Those that the page's
// logic looks up are in the header.
constexpr NodeName PAGE{40960, 43008};
constexpr NodeName SELECTOR_PANEL{40965, 43013};
constexpr NodeName LOWER_PANEL{40974, 43022};
constexpr NodeName MODE_PANEL{40975, 43023};
constexpr NodeName BUTTON_ROW{40984, 43032};

// Shared by the panels, nested ones included; the page itself uses PAGE_KEYS_TAB_CYCLES instead.
constexpr Style PANEL_KEYS = {{PROP_PAGE_KEY_MODE, PAGE_KEYS_PASS_AT_ENDS}};

// One of several choices, of which the one in force is marked as selected. The selected one wears a faint wash of the
// focus colour, and the focus mostly lands on it, so the focus also draws a frame.
constexpr Style CHOICE_BUTTON = {TEXT_BUTTON,
                                 {PROP_TEXT_COLOR, TEXT_SOFT},
                                 {PROP_TEXT_COLOR_FOCUSED, TEXT},
                                 {PROP_TEXT_COLOR_HOVER_FOCUSED, TEXT},
                                 {PROP_SELECTED_TEXT_COLOR, ACCENT},
                                 {PROP_BACK_COLOR_HOVER, HOVER_WASH},
                                 {PROP_BACK_COLOR_FOCUSED, ACCENT_WASH},
                                 {PROP_BACK_COLOR_HOVER_FOCUSED, ACCENT_WASH},
                                 {PROP_BACK_COLOR_DISABLED, CLEAR},
                                 {PROP_DRAW_BORDER, true},
                                 {PROP_BORDER_COLOR, CLEAR},
                                 {PROP_BORDER_COLOR_HOVER, CLEAR},
                                 {PROP_BORDER_COLOR_FOCUSED, ACCENT_STRONG},
                                 {PROP_BORDER_COLOR_HOVER_FOCUSED, ACCENT_STRONG},
                                 {PROP_BORDER_COLOR_DISABLED, CLEAR}};

// The slider's stops lie under the middle of these buttons.
constexpr Style MODE_BUTTON = {CHOICE_BUTTON, Size(80, 47), {PROP_FONT_SIZE, 13}, {PROP_TEXT_ALIGN, ALIGN_CENTER}};

// Each parent stands before its children, and the full-screen background comes first so that it
// lies behind the rest. CHART and CHART_DIMMED fill the same box, so the logic shows one and hides
// the other. The mode buttons are 80 wide and 88 apart, so their middles lie at 56, 144, 232, 320
// and 408. The slider picture spans 16 to 448, from the first button's left edge to the last one's
// right edge; a button cannot move without a new picture.
constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
    {.Name = PAGE,
     .Content = CONTENT_TOOL_PAGE,
     .Handler = OnFanPageExit,
     .Style = {FULL_SCREEN, {PROP_PAGE_KEY_MODE, PAGE_KEYS_TAB_CYCLES}}},
    {.Name = {40961, 43009},
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {FULL_SCREEN, {PROP_BACK_COLOR, GROUND}, {PROP_IMAGE_ID, PICTURE_BACKGROUND}}},
    {.Name = {40961, 43010},
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {Box(104, 56, 816, 664), {PROP_IMAGE_ID, PICTURE_FAN_PAGE_CARD}}},
    {.Name = CHART,
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {Box(289, 222, 600, 310), {PROP_IMAGE_ID, PICTURE_FAN_CHART}}},
    {.Name = CHART_DIMMED,
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {Box(289, 222, 600, 310), {PROP_IMAGE_ID, PICTURE_FAN_CHART_DIMMED}}},
    {.Name = {40989, 43083},
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_FAN_PAGE_TITLE,
     .Style = {LABEL, Box(177, 70, 700, 36), {PROP_FONT_SIZE, 22}}},
    {.Name = {40990, 43084},
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_FAN_PAGE_HINT,
     .Style = {DIALOG_TEXT, At(133, 134), {PROP_WIDTH, 758}}},

    {.Name = SELECTOR_PANEL, .Parent = PAGE, .Style = {PANEL_KEYS, Box(133, 239, 128, 377)}},
    {.Name = {40967, 43015},
     .Parent = SELECTOR_PANEL,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_FAN_OPTIMIZE_ALL,
     .Handler = OnOptimizeAll,
     .Style = {BUTTON, Box(0, 0, 128, 34)}},
    {.Name = {40968, 43016},
     .Parent = SELECTOR_PANEL,
     .Widget = WIDGET_TYPE_SEPARATOR,
     .Style = {Box(0, 39, 128, 4), {PROP_TEXT_COLOR, HAIRLINE}}},
    {.Name = {40970, 43018},
     .Parent = PAGE,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {Box(277, 205, 1, 435), {PROP_BACK_COLOR, HAIRLINE}}},
    {.Name = FAN_SELECTOR,
     .Parent = SELECTOR_PANEL,
     .Widget = WIDGET_TYPE_VERTICAL_LIST,
     .Style = {Box(0, 45, 128, 332), {PROP_LIST_SPACING, 4}}},

    {.Name = TYPE_PANEL, .Parent = PAGE, .Style = {PANEL_KEYS, Box(331, 197, 496, 37)}},
    {.Name = TYPE_SWITCH,
     .Parent = TYPE_PANEL,
     .Widget = WIDGET_TYPE_SLIDE_SWITCH,
     .Content = CONTENT_SWITCH,
     .Handler = OnFanTypeSwitch,
     .Display = DISPLAY_STYLE_BOOLEAN,
     .Style = {SWITCH,
               Box(303, 8, 188, 25),
               {PROP_SWITCH_LABEL_MODE, SWITCH_LABELS_PWM_DC},
               {PROP_TEXT_COLOR, TEXT},
               {PROP_TEXT_COLOR_DISABLED, TEXT_DISABLED}}},
    {.Name = CURVE_AREA, .Parent = PAGE, .Style = {PANEL_KEYS, Box(325, 244, 515, 266)}},

    {.Name = LOWER_PANEL, .Parent = PAGE, .Style = {PANEL_KEYS, Box(285, 555, 708, 150)}},
    {.Name = MODE_PANEL, .Parent = LOWER_PANEL, .Style = {PANEL_KEYS, Box(4, 4, 700, 85)}},
    {.Name = MODE_SLIDER, .Parent = MODE_PANEL, .Widget = WIDGET_TYPE_IMAGE, .Style = {Box(16, 60, 432, 20)}},
    {.Name = MODE_BUTTONS[FAN_MODE_STANDARD],
     .Parent = MODE_PANEL,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_FAN_MODE_STANDARD,
     .Handler = OnFanModeButton,
     .Style = {MODE_BUTTON, At(16, 11)}},
    {.Name = MODE_BUTTONS[FAN_MODE_SILENT],
     .Parent = MODE_PANEL,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_FAN_MODE_SILENT,
     .Handler = OnFanModeButton,
     .Style = {MODE_BUTTON, At(104, 11)}},
    {.Name = MODE_BUTTONS[FAN_MODE_TURBO],
     .Parent = MODE_PANEL,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_FAN_MODE_TURBO,
     .Handler = OnFanModeButton,
     .Style = {MODE_BUTTON, At(192, 11)}},
    {.Name = MODE_BUTTONS[FAN_MODE_FULL_SPEED],
     .Parent = MODE_PANEL,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_FAN_MODE_FULL_SPEED,
     .Handler = OnFanModeButton,
     .Style = {MODE_BUTTON, At(280, 11)}},
    {.Name = MODE_BUTTONS[FAN_MODE_MANUAL],
     .Parent = MODE_PANEL,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_FAN_MODE_MANUAL,
     .Handler = OnFanModeButton,
     .Style = {MODE_BUTTON, At(368, 11)}},
    {.Name = FAN_STOP_BOX,
     .Parent = MODE_PANEL,
     .Widget = WIDGET_TYPE_CHECK_BOX,
     .Content = CONTENT_BUTTON,
     .Handler = OnFanStopToggle,
     .Style = {Box(476, 36, 18, 18),
               {PROP_IMAGE_ID, PICTURE_CHECK_BOX_CLEAR},
               {PROP_IMAGE_ID_FOCUSED, PICTURE_CHECK_BOX_CLEAR_LIT},
               {PROP_IMAGE_ID_HOVER, PICTURE_CHECK_BOX_TICKED},
               {PROP_IMAGE_ID_HOVER_FOCUSED, PICTURE_CHECK_BOX_TICKED_LIT}}},
    {.Name = FAN_STOP_LABEL,
     .Parent = MODE_PANEL,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_FAN_STOP,
     .Style = {PARAGRAPH, At(504, 36), {PROP_WIDTH, 120}}},

    {.Name = BUTTON_ROW, .Parent = LOWER_PANEL, .Style = {PANEL_KEYS, Box(196, 110, 410, 35)}},
    {.Name = UNDO_BUTTON,
     .Parent = BUTTON_ROW,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_FAN_UNDO,
     .Handler = OnFanUndo,
     .Style = {BUTTON, At(0, 0)}},
    {.Name = APPLY_BUTTON,
     .Parent = BUTTON_ROW,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_FAN_APPLY,
     .Handler = OnFanApply,
     .Style = {BUTTON, At(140, 0)}},
    {.Name = {40988, 43082},
     .Parent = BUTTON_ROW,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_FAN_EXIT,
     .Handler = OnFanPageExit,
     .Style = {BUTTON, At(280, 0)}},
};

// Every fan's button is built from this record and has the same key; BuildFanPage adds the text
// and the number. Its handler needs the focus events as well as the click. With a height of 36 and
// a spacing of 4, eight buttons take 316 of the list's 332 units, and a ninth would not fit.
constexpr LAYOUT_NODE_RECORD FAN_BUTTON = {.Name = {.Key = 43017},
                                           .Widget = WIDGET_TYPE_PUSH_BUTTON,
                                           .Content = CONTENT_FOCUS_BUTTON,
                                           .Handler = OnFanSelectorEvent,
                                           .Style = {CHOICE_BUTTON, Size(128, 36), {PROP_TEXT_X, 12}}};

// No size is given here, because it depends on the screen mode and BuildEditor adds it. All
// editors share this key, so they are told apart by their place in CURVE_AREA.
constexpr LAYOUT_NODE_RECORD EDITOR = {
    .Name = {.Key = 0xE000},
    .Widget = WIDGET_TYPE_FAN_CURVE_EDITOR,
    .Content = CONTENT_FAN_CURVE,
    .Handler = OnFanCurveEdited,
    .Style = {{PROP_GRAPH_OFFSET_X, CURVE_MARGIN}, {PROP_GRAPH_OFFSET_Y, CURVE_MARGIN}}};

// A point has no handler of its own; the page hears of edits through the editor's
// OnFanCurveEdited.
constexpr LAYOUT_NODE_RECORD POINT = {.Widget = WIDGET_TYPE_PUSH_BUTTON,
                                      .Content = CONTENT_FAN_CURVE_POINT,
                                      .Style = {{PROP_IMAGE_ID, PICTURE_FAN_POINT},
                                                {PROP_IMAGE_ID_HOVER, PICTURE_FAN_POINT_HOVER},
                                                {PROP_IMAGE_ID_FOCUSED, PICTURE_FAN_POINT_FOCUSED},
                                                {PROP_IMAGE_ID_HOVER_FOCUSED, PICTURE_FAN_POINT_FOCUSED}}};

// The values are already screen pixels, so they are added to the finished node. A constant record
// could not hold them.
void SetPixelSize(UI_NODE& node, int32_t width, int32_t height) {
    node.Properties.push_back({PROP_WIDTH, width});
    node.Properties.push_back({PROP_HEIGHT, height});
}

// The margin is the same on all sides in every screen mode, so that a point's centre lies on the curve.
NodePtr BuildEditor() {
    // The margin is scaled first and doubled afterwards, so the total is always even and splits
    // equally between two sides. The horizontal scale is used for the height too, which keeps the
    // points square.
    const int32_t margins = 2 * ScaleX(CURVE_MARGIN);
    NodePtr editor = BuildLayoutNode(EDITOR);
    SetPixelSize(*editor, FanCurveWidth() + margins, FanCurveHeight() + margins);
    // CURVE_AREA leaves room for a margin scaled vertically, while the editor uses the horizontal
    // scale, and this shift makes up the difference. If 10 scales to 12 across and to 10 down, the
    // editor moves to -2 and its plot still begins at -2 + 12 = 10.
    editor->Properties.push_back({PROP_Y, ScaleY(CURVE_MARGIN) - ScaleX(CURVE_MARGIN)});
    // A point's child index must equal its index in the curve, because SetPointStates picks the
    // points by it.
    for (uint32_t index = 0; index < FAN_CURVE_POINTS; ++index) {
        UI_NODE& point = AppendChildNode(*editor, BuildLayoutNode(POINT));
        point.PropertyListId = FIRST_POINT_KEY + index;
        // SetPointStates later shows the three movable points in manual mode. The first and the
        // last are never shown.
        point.State = WIDGET_STATE_HIDDEN;
        // The extra pixel makes the size odd, so that there is a true middle pixel. With a margin
        // of 13 the point is 27 pixels wide and its middle has 13 pixels on either side.
        SetPixelSize(point, margins + 1, margins + 1);
    }
    return editor;
}

} // namespace

NodePtr BuildFanPage() {
    NodePtr page = BuildLayoutTree(LAYOUT);
    // The number is the index in MODE_BUTTONS, which is in the order of FAN_MODE. OnFanModeButton
    // takes it as the mode, and ShowMode compares it to find the button to mark.
    for (size_t mode = 0; mode < std::size(MODE_BUTTONS); ++mode)
        NodeNamed(*page, MODE_BUTTONS[mode]).Item.Number = static_cast<uint16_t>(mode);
    // FAN_SELECTOR and CURVE_AREA have no children in LAYOUT, so the child index in both equals
    // the fan's place in FANS. Anything else put in either would shift that index.
    for (size_t fan = 0; fan < FANS.size(); ++fan) {
        UI_NODE& button = AppendChildNode(NodeNamed(*page, FAN_SELECTOR), BuildLayoutNode(FAN_BUTTON));
        button.Item.TextId = FANS[fan].Name;
        button.Item.Number = static_cast<uint16_t>(fan);
        AppendChildNode(NodeNamed(*page, CURVE_AREA), BuildEditor());
    }
    return page;
}

} // namespace fan_page
