/*
 * Builds the node tree of the simple mode from one constant table and gives the panels their way
 * to its nodes and label texts. An entry of the table names its parent, and its position counts
 * from that parent's corner. Panels fetch a node by name with Node() and change what a label says
 * through its string: the text is stored under the id, then the labels with this id are updated.
 * The tree must be built before the panels do either, as both go through gSimpleModeTree.
 */
#include "frontend/simple/simple_layout.h"

#include "core/strings/hii_strings.h"
#include "frontend/actions/hot_keys.h"
#include "frontend/advanced/tool_buttons.h"
#include "frontend/dialogs/boot_menu_popup.h"
#include "frontend/dialogs/date_time_popup.h"
#include "frontend/fan/fan_page.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/screen_frame.h"
#include "frontend/simple/simple_mode.h"
#include "frontend/simple/simple_panels.h"
#include "frontend/start/boot_rows.h"
#include "frontend/texts.h"
#include "resources/strings/advanced_mode.h"
#include "resources/strings/simple_mode.h"
#include "resources/strings/text_mode.h"

namespace simple {
namespace {

// Two columns of cards, and a narrower one on the right for what the user chooses.
constexpr int16_t LEFT = 16;
// 16 + 340 leaves a gap of 12 before this column, and 368 + 340 leaves the same before RIGHT. The
// cards keep 12 between them downwards too: 92 + 172 = 264, and the next ones start at 276.
constexpr int16_t MIDDLE = 368;
constexpr int16_t RIGHT = 720;
// The fans card spans both columns and the gap between them, 340 + 12 + 340, but has this as a
// plain 692 in the table, so it must follow when the width changes.
constexpr int16_t COLUMN = 340;
constexpr int16_t SIDE_COLUMN = 288;
constexpr int16_t PADDING = 16;
// 340 - 2 * 16 = 308. The line layout in information_panels.cpp has this width as a plain number,
// so the two must change together.
constexpr int16_t CONTENT = COLUMN - 2 * PADDING;
// 288 - 2 * 16 = 256, which is also BOOT_LIST_WIDTH.
constexpr int16_t SIDE_CONTENT = SIDE_COLUMN - 2 * PADDING;

// The curve stays this far inside its graph, so that a line along an edge is not cut off.
constexpr int16_t CURVE_MARGIN = 2;

// The table keeps the address of these options, so they have to live as long as the program, as
// constants of a namespace do. The full scale is also the limit to which TemperatureSample clamps,
// so a sample cannot exceed it.
constexpr GRAPH_OPTIONS TEMPERATURE_GRAPH_OPTIONS = {.fullScale = TEMPERATURE_FULL_SCALE};
// This graph gets its curve as a whole, through SetProfile in RefreshSimpleFanGraph, and not
// sample by sample.
constexpr GRAPH_OPTIONS FAN_GRAPH_OPTIONS = {.showProfile = true};

using theme::Style;

// Only the ground of a card; the node that uses it adds the box.
constexpr Style CARD = {{PROP_BACK_COLOR, theme::PANEL}};
// The middle of the icon lies at 12 + 9 = 21, level with the middle of the title at 9 + 12.
constexpr Style CARD_ICON = {Box(PADDING, 12, 18, 18)};
// Ends at 42 + 230 = 272, the inner edge of a card in the side column. A card with something to
// the right of its title sets a smaller width after this style: the 140 of the boot page ends at
// 182, just before the button at 184.
constexpr Style CARD_TITLE = {theme::LABEL, Box(42, 9, 230, 24), {PROP_FONT_SIZE, 16}};
// As wide as INFORMATION_LINES, so that two lines cannot stand side by side in that row.
constexpr Style LINE = {theme::PARAGRAPH, {PROP_WIDTH, CONTENT}};
constexpr Style SOFT_LINE = {LINE, {PROP_TEXT_COLOR, theme::TEXT_SOFT}};
constexpr Style READING = {theme::LABEL, {PROP_FONT_SIZE, 16}};
// Aligned to the top, so that a short text starts at the upper edge of a taller box, such as the
// 32 of the tuning hint.
constexpr Style HINT = {theme::CAPTION, {PROP_TEXT_VALIGN, ALIGN_START}};
// For the labels around the fan curve. Those at 384 end at 384 + 46 = 430, 6 before the graph.
// With the margin the curve runs from y = 40 to 183, so the half label, whose box is centred on
// 111, stands at its middle. Whoever moves or resizes the graph has to move these labels as well.
constexpr Style AXIS = {theme::CAPTION, {PROP_FONT_SIZE, 11}, {PROP_TEXT_ALIGN, ALIGN_END}};
// The three names stand 31 apart, at 74, 105 and 136, within the height of the bar pictures, which
// runs from 74 to 166.
constexpr Style BAR_NAME = {theme::CAPTION, Size(150, 16), {PROP_TEXT_COLOR, theme::TEXT_SOFT}};
// Takes the style of a boot row and changes its alignment and hover colour. The boot menu button
// sets the alignment to the start again, to go with its icon on the left.
constexpr Style CARD_BUTTON = {
    theme::BOOT_ROW, {PROP_TEXT_ALIGN, ALIGN_CENTER}, {PROP_TEXT_COLOR_HOVER, theme::ACCENT}};
// The property lets a click work without moving the focus to the arrow. The two arrows leave 4 on
// either side of the profile button: 16 + 32 = 48 before its 52, and 52 + 184 = 236 before 240.
constexpr Style ARROW = {Size(32, 32), {PROP_BUTTON_CLICK_WITHOUT_FOCUS, true}};

// The one entry without a parent. The two numbers of a name have no fixed distance, 2048 here,
// 2044 for FANS and 2061 for BOOT_MENU, so the second cannot be worked out from the first.
constexpr NodeName ROOT{45056, 47104};
constexpr NodeName SCREEN{45057, 47105};
// Named so that BuildSimpleModeTree can leave it out. No entry may take it as its parent, or that
// entry would be left without one when the logo is hidden.
constexpr NodeName LOGO{45060, 47108};
// Ends at 930, short of the rings, which start at 944.
constexpr NodeName HEADER{45064, 47112};
constexpr NodeName INFORMATION{45078, 47126};
constexpr NodeName INFORMATION_LINES{45081, 47129};
constexpr NodeName TEMPERATURE{45087, 47135};
// Voltage and board temperature stand in two columns here, the name above the value: a name takes
// 0 to 16, and its value 17 to 39 of the 40.
constexpr NodeName READINGS{45091, 47139};
// The memory lines get a height of 80, room for four lines of 20, and end at 42 + 80 = 122, before
// the profile row at 128.
constexpr NodeName DRAM{45096, 47144};
// 3 wider than CONTENT, because the drop-down ends at 84 + 227 = 311.
constexpr NodeName PROFILE_ROW{45109, 47157};
// The list of ports is 144 high, so seven lines of 20 fit whole.
constexpr NodeName SATA{45113, 47161};
// The fan list is 324 wide, room for three fans of 108, and the button below it has the same
// width.
constexpr NodeName FANS{45131, 47175};
// Has no ground of its own and is as high as the enlarged boot page. Both pages lie in it, so the
// y of a BootPageGeometry counts from its upper edge: 0 is the top of the tuning page, and 230 is
// 12 below the tuning card, which is 218 high.
constexpr NodeName SIDE{45145, 47189};
// Starts 12 below the side column (92 + 541 = 633) and ends at 645 + 51 = 696, level with the fans
// card at 480 + 216.
constexpr NodeName BOOT_MENU{45171, 47232};
// A row, whose buttons and separators have no position in the table: their order there decides
// where they stand.
constexpr NodeName BOTTOM_BAR{45174, 47235};

constexpr WIDGET_TYPE LABEL = WIDGET_TYPE_TEXT_LABEL;
constexpr WIDGET_TYPE BUTTON = WIDGET_TYPE_PUSH_BUTTON;
constexpr WIDGET_TYPE IMAGE = WIDGET_TYPE_IMAGE;

// Nodes that nobody looks for need no name.
// clang-format off
constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
    {.Name = ROOT, .Content = CONTENT_SIMPLE_MODE, .Style = {FULL_SCREEN}},
    // As a popup page it takes Tab from card to card, where the arrows go from control to control.
    {.Name = SCREEN, .Parent = ROOT, .Widget = WIDGET_TYPE_POPUP_PAGE, .Style = {FULL_SCREEN}},
    {.Parent = SCREEN, .Widget = IMAGE, .Style = {theme::SCREEN_GROUND}},
    {.Parent = SCREEN, .Widget = IMAGE, .Style = {theme::SCREEN_HEADER}},
    {.Name = LOGO, .Parent = SCREEN, .Widget = IMAGE, .Style = {theme::BRAND_LOGO}},
    {.Parent = SCREEN, .Widget = IMAGE, .Style = {Box(105, 14, 360, 19), {PROP_IMAGE_ID, PICTURE_SIMPLE_TITLE}}},
    {.Parent = SCREEN, .Widget = LABEL, .Text = STRING_SETUP_VERSION_LINE, .Style = {theme::VERSION_LINE}},
    {.Name = OUTER_RING, .Parent = SCREEN, .Widget = WIDGET_TYPE_ROTATING_IMAGE, .Style = {Box(944, 7, 64, 64)}},
    {.Name = INNER_RING, .Parent = SCREEN, .Widget = WIDGET_TYPE_ROTATING_IMAGE, .Style = {Box(952, 15, 48, 48)}},
    {.Parent = SCREEN, .Widget = IMAGE, .Style = {Box(964, 29, 24, 24), {PROP_IMAGE_ID, PICTURE_EMBLEM_MARK}}},

    {.Name = HEADER, .Parent = SCREEN, .Style = {Box(0, 0, 930, 80)}},
    {.Name = {45066, 47114}, .Parent = HEADER, .Widget = WIDGET_TYPE_CLOCK, .Content = CONTENT_BUTTON,
     .Handler = ShowDateTimePopup, .Style = {theme::CLOCK, At(18, 43)}},
    {.Parent = HEADER, .Widget = IMAGE, .Style = {theme::BAR_SEPARATOR, At(198, 45)}},
    {.Name = {45074, 47122}, .Parent = HEADER, .Widget = BUTTON, .Content = CONTENT_TOOL_BUTTON,
     .Text = STRING_LANGUAGE_BUTTON, .Handler = LanguageButtonAction,
     .Style = {theme::BAR_BUTTON, At(208, 46), {PROP_ICON_ID, PICTURE_LANGUAGE_ICON}}},

    {.Name = INFORMATION, .Parent = SCREEN, .Style = {CARD, Box(LEFT, 92, COLUMN, 172)}},
    {.Parent = INFORMATION, .Widget = IMAGE, .Style = {CARD_ICON, {PROP_IMAGE_ID, PICTURE_INFORMATION_ICON}}},
    {.Parent = INFORMATION, .Widget = LABEL, .Text = STRING_INFORMATION, .Style = {CARD_TITLE}},
    {.Name = INFORMATION_LINES, .Parent = INFORMATION, .Widget = WIDGET_TYPE_ROW,
     .Style = {Box(PADDING, 48, CONTENT, 120), {PROP_BOX_SPACING_Y, 10}}},
    {.Parent = INFORMATION_LINES, .Widget = LABEL, .Text = STRING_BOARD_LINE, .Style = {LINE, {PROP_FONT_SIZE, 16}}},
    {.Parent = INFORMATION_LINES, .Widget = LABEL, .Text = STRING_CPU_NAME_LINE, .Style = {SOFT_LINE}},
    {.Parent = INFORMATION_LINES, .Widget = LABEL, .Text = STRING_SPEED_LINE, .Style = {SOFT_LINE}},
    {.Parent = INFORMATION_LINES, .Widget = LABEL, .Text = STRING_MEMORY_LINE, .Style = {SOFT_LINE}},

    {.Name = TEMPERATURE, .Parent = SCREEN, .Style = {CARD, Box(MIDDLE, 92, COLUMN, 172)}},
    {.Parent = TEMPERATURE, .Widget = IMAGE, .Style = {CARD_ICON, {PROP_IMAGE_ID, PICTURE_TEMPERATURE_ICON}}},
    {.Parent = TEMPERATURE, .Widget = LABEL, .Text = STRING_CPU_TEMPERATURE, .Style = {CARD_TITLE, {PROP_WIDTH, 205}}},
    {.Parent = TEMPERATURE, .Widget = LABEL, .Text = STRING_CPU_TEMPERATURE_VALUE,
     .Style = {theme::LABEL, Box(244, 5, 80, 32), {PROP_FONT_SIZE, 24}, {PROP_TEXT_ALIGN, ALIGN_END},
               {PROP_TEXT_COLOR, theme::ACCENT}}},
    {.Name = TEMPERATURE_GRAPH, .Parent = TEMPERATURE, .Widget = WIDGET_TYPE_LINE_GRAPH, .Content = CONTENT_MONITOR,
     .Handler = RefreshSimpleMonitor,
     .Style = {Box(PADDING, 40, CONTENT, 76), {PROP_IMAGE_ID, PICTURE_TEMPERATURE_GRID},
               {PROP_GRAPH_OPTIONS, &TEMPERATURE_GRAPH_OPTIONS}}},
    {.Name = READINGS, .Parent = TEMPERATURE, .Style = {Box(PADDING, 123, CONTENT, 40)}},
    {.Parent = READINGS, .Widget = LABEL, .Text = STRING_CORE_VOLTAGE, .Style = {HINT, Box(0, 0, 142, 16)}},
    {.Parent = READINGS, .Widget = LABEL, .Text = STRING_CORE_VOLTAGE_VALUE, .Style = {READING, Box(0, 17, 142, 22)}},
    {.Parent = READINGS, .Widget = LABEL, .Text = STRING_BOARD_TEMPERATURE, .Style = {HINT, Box(146, 0, 174, 16)}},
    {.Parent = READINGS, .Widget = LABEL, .Text = STRING_BOARD_TEMPERATURE_VALUE,
     .Style = {READING, Box(146, 17, 162, 22)}},

    {.Name = DRAM, .Parent = SCREEN, .Style = {CARD, Box(LEFT, 276, COLUMN, 192)}},
    {.Parent = DRAM, .Widget = IMAGE, .Style = {CARD_ICON, {PROP_IMAGE_ID, PICTURE_MEMORY_ICON}}},
    {.Parent = DRAM, .Widget = LABEL, .Text = STRING_DRAM_STATUS, .Style = {CARD_TITLE}},
    {.Name = DIMM_LINES, .Parent = DRAM, .Widget = WIDGET_TYPE_VERTICAL_LIST, .Style = {Box(PADDING, 42, CONTENT, 80)}},
    {.Name = PROFILE_ROW, .Parent = DRAM, .Style = {Box(PADDING, 128, CONTENT + 3, 56)}},
    {.Parent = PROFILE_ROW, .Widget = LABEL, .Text = STRING_MEMORY_PROFILE, .Style = {theme::LABEL, Box(0, 0, 80, 34)}},
    {.Name = PROFILE_DROP_DOWN, .Parent = PROFILE_ROW, .Widget = WIDGET_TYPE_DROP_DOWN, .Content = CONTENT_CHOICE,
     .Handler = MemoryProfileChanged,
     .Style = {theme::DROP_DOWN, Box(84, 0, 227, 34), {PROP_DROP_DOWN_KEEP_INSIDE, true}}},
    {.Name = {45112, 47160}, .Parent = PROFILE_ROW, .Widget = LABEL, .Text = STRING_MEMORY_PROFILE_VALUE,
     .Style = {HINT, Box(96, 37, 212, 16)}},

    {.Name = SATA, .Parent = SCREEN, .Style = {CARD, Box(MIDDLE, 276, COLUMN, 192)}},
    {.Parent = SATA, .Widget = IMAGE, .Style = {CARD_ICON, {PROP_IMAGE_ID, PICTURE_STORAGE_ICON}}},
    {.Parent = SATA, .Widget = LABEL, .Text = STRING_SATA_INFORMATION, .Style = {CARD_TITLE}},
    {.Name = PORT_LINES, .Parent = SATA, .Widget = WIDGET_TYPE_VERTICAL_LIST, .Style = {Box(PADDING, 42, CONTENT, 144)}},

    {.Name = FANS, .Parent = SCREEN, .Style = {CARD, Box(LEFT, 480, 692, 216)}},
    {.Parent = FANS, .Widget = IMAGE, .Style = {CARD_ICON, {PROP_IMAGE_ID, PICTURE_FANS_ICON}}},
    {.Parent = FANS, .Widget = LABEL, .Text = STRING_FAN_PROFILE, .Style = {CARD_TITLE}},
    {.Name = FAN_LIST, .Parent = FANS, .Widget = WIDGET_TYPE_HORIZONTAL_LIST, .Style = {Box(PADDING, 46, 324, 108)}},
    {.Parent = FANS, .Widget = LABEL, .Text = STRING_FAN_CURVE_TITLE,
     .Style = {theme::LABEL, Box(436, 9, 240, 24), {PROP_TEXT_COLOR, theme::TEXT_SOFT}}},
    {.Name = FAN_GRAPH, .Parent = FANS, .Widget = WIDGET_TYPE_LINE_GRAPH,
     .Style = {Box(436, 38, FAN_CURVE_WIDTH + 2 * CURVE_MARGIN, FAN_CURVE_HEIGHT + 2 * CURVE_MARGIN),
               {PROP_GRAPH_OFFSET_X, CURVE_MARGIN}, {PROP_GRAPH_OFFSET_Y, CURVE_MARGIN},
               {PROP_IMAGE_ID, PICTURE_FAN_CURVE_GRID}, {PROP_GRAPH_OPTIONS, &FAN_GRAPH_OPTIONS},
               {PROP_GRAPH_CURVE_COLOR, theme::ACCENT}}},
    {.Parent = FANS, .Widget = LABEL, .Text = STRING_AXIS_FULL_DUTY, .Style = {AXIS, Box(384, 33, 46, 16)}},
    {.Parent = FANS, .Widget = LABEL, .Text = STRING_AXIS_HALF_DUTY, .Style = {AXIS, Box(384, 103, 46, 16)}},
    {.Parent = FANS, .Widget = LABEL, .Text = STRING_AXIS_ORIGIN, .Style = {AXIS, Box(384, 188, 46, 16)}},
    {.Parent = FANS, .Widget = LABEL, .Text = STRING_AXIS_WARM,
     .Style = {AXIS, Box(533, 188, 46, 16), {PROP_TEXT_ALIGN, ALIGN_CENTER}}},
    {.Parent = FANS, .Widget = LABEL, .Text = STRING_AXIS_HOT, .Style = {AXIS, Box(630, 188, 46, 16)}},
    {.Name = {45142, 47186}, .Parent = FANS, .Widget = BUTTON, .Text = STRING_FAN_PAGE_BUTTON, .Handler = OpenFanPage,
     .Style = {CARD_BUTTON, Box(PADDING, 168, 324, 32)}},

    {.Name = SIDE, .Parent = SCREEN, .Style = {Box(RIGHT, 92, SIDE_COLUMN, BOOT_PAGE_ENLARGED.height)}},
    {.Name = TUNING_PAGE, .Parent = SIDE, .Style = {Box(0, 0, SIDE_COLUMN, TUNING_PAGE_HEIGHT)}},
    {.Parent = TUNING_PAGE, .Widget = IMAGE, .Style = {CARD, Box(0, 0, SIDE_COLUMN, 218)}},
    {.Parent = TUNING_PAGE, .Widget = IMAGE, .Style = {CARD_ICON, {PROP_IMAGE_ID, PICTURE_TUNING_ICON}}},
    {.Parent = TUNING_PAGE, .Widget = LABEL, .Text = STRING_SYSTEM_TUNING, .Style = {CARD_TITLE}},
    {.Parent = TUNING_PAGE, .Widget = LABEL, .Text = STRING_TUNING_HINT,
     .Style = {HINT, Box(PADDING, 37, SIDE_CONTENT, 32)}},
    {.Name = TUNING_EMBLEM, .Parent = TUNING_PAGE, .Widget = WIDGET_TYPE_IMAGE_SWITCH, .Content = CONTENT_BUTTON,
     .Handler = NextTuningProfile, .Style = {Box(PADDING, 74, 92, 92)}},
    {.Parent = TUNING_PAGE, .Widget = IMAGE, .Style = {Box(124, 74, 148, 92), {PROP_IMAGE_ID, PICTURE_TUNING_TRACKS}}},
    {.Name = TUNING_BARS, .Parent = TUNING_PAGE, .Widget = WIDGET_TYPE_IMAGE_SWITCH, .Content = CONTENT_BUTTON,
     .Handler = NextTuningProfile, .Style = {Box(124, 74, 148, 92)}},
    {.Parent = TUNING_PAGE, .Widget = LABEL, .Text = STRING_TUNING_QUIET, .Style = {BAR_NAME, At(124, 74)}},
    {.Parent = TUNING_PAGE, .Widget = LABEL, .Text = STRING_TUNING_PERFORMANCE, .Style = {BAR_NAME, At(124, 105)}},
    {.Parent = TUNING_PAGE, .Widget = LABEL, .Text = STRING_TUNING_ENERGY_SAVING, .Style = {BAR_NAME, At(124, 136)}},
    {.Name = TUNING_BUTTON, .Parent = TUNING_PAGE, .Widget = BUTTON, .Text = STRING_TUNING_NORMAL,
     .Handler = NextTuningProfile, .Style = {CARD_BUTTON, Box(52, 174, 184, 32), {PROP_FONT_SIZE, 16}}},
    {.Name = {45164, 47208}, .Parent = TUNING_PAGE, .Widget = BUTTON, .Content = CONTENT_POINTER_BUTTON,
     .Handler = PreviousTuningProfile,
     .Style = {ARROW, At(PADDING, 174), {PROP_IMAGE_ID, PICTURE_PREVIOUS_PROFILE},
               {PROP_IMAGE_ID_HOVER, PICTURE_PREVIOUS_PROFILE_HOVER}}},
    {.Name = {45165, 47209}, .Parent = TUNING_PAGE, .Widget = BUTTON, .Content = CONTENT_POINTER_BUTTON,
     .Handler = NextTuningProfile,
     .Style = {ARROW, At(240, 174), {PROP_IMAGE_ID, PICTURE_NEXT_PROFILE},
               {PROP_IMAGE_ID_HOVER, PICTURE_NEXT_PROFILE_HOVER}}},

    {.Name = BOOT_PAGE, .Parent = SIDE, .Style = {CARD, Box(0, BOOT_PAGE_NORMAL.y, SIDE_COLUMN, BOOT_PAGE_NORMAL.height)}},
    {.Parent = BOOT_PAGE, .Widget = IMAGE, .Style = {CARD_ICON, {PROP_IMAGE_ID, PICTURE_BOOT_PRIORITY_ICON}}},
    {.Parent = BOOT_PAGE, .Widget = LABEL, .Text = STRING_BOOT_PRIORITY, .Style = {CARD_TITLE, {PROP_WIDTH, 140}}},
    {.Parent = BOOT_PAGE, .Widget = LABEL, .Text = STRING_BOOT_PRIORITY_HINT,
     .Style = {HINT, Box(PADDING, 37, SIDE_CONTENT, 16)}},
    {.Name = {45169, 47213}, .Parent = BOOT_PAGE, .Widget = BUTTON, .Text = STRING_SWITCH_ALL, .Handler = SwitchAllAction,
     .Style = {CARD_BUTTON, Box(184, 9, 88, 24), {PROP_FONT_SIZE, 12}}},
    {.Name = BOOT_LIST, .Parent = BOOT_PAGE, .Widget = WIDGET_TYPE_REORDER_LIST, .Content = CONTENT_BOOT_ORDER,
     .Handler = RememberFocusAction, .Display = DISPLAY_STYLE_OPTION,
     .Style = {theme::BOOT_LIST, Box(PADDING, 59, BOOT_LIST_WIDTH, BOOT_PAGE_NORMAL.listHeight)}},

    {.Name = BOOT_MENU, .Parent = SCREEN, .Style = {Box(RIGHT, 645, SIDE_COLUMN, 51)}},
    {.Name = {45173, 47234}, .Parent = BOOT_MENU, .Widget = BUTTON, .Text = STRING_BOOT_MENU_BUTTON,
     .Handler = ShowBootMenuPopup,
     .Style = {CARD_BUTTON, Size(SIDE_COLUMN, 51), {PROP_FONT_SIZE, 16}, {PROP_TEXT_ALIGN, ALIGN_START},
               {PROP_BUTTON_ICON_PLACEMENT, ICON_PLACEMENT_LEFT}, {PROP_BUTTON_ICON_SIZE, 45},
               {PROP_ICON_ID, PICTURE_BOOT_MENU_ICON}}},

    {.Name = BOTTOM_BAR, .Parent = SCREEN, .Widget = WIDGET_TYPE_ROW, .Style = {theme::BOTTOM_BAR}},
    {.Name = {45176, 47237}, .Parent = BOTTOM_BAR, .Widget = BUTTON, .Text = STRING_DEFAULTS_BUTTON,
     .Handler = LoadDefaultsHotKey, .Style = {theme::BAR_BUTTON, {PROP_ICON_ID, PICTURE_DEFAULTS_ICON}}},
    {.Parent = BOTTOM_BAR, .Widget = IMAGE, .Style = {theme::BAR_SEPARATOR}},
    {.Name = {45177, 47238}, .Parent = BOTTOM_BAR, .Widget = BUTTON, .Text = STRING_SAVE_BUTTON, .Handler = SaveHotKey,
     .Style = {theme::BAR_BUTTON, {PROP_ICON_ID, PICTURE_SAVE_ICON}}},
    {.Parent = BOTTOM_BAR, .Widget = IMAGE, .Style = {theme::BAR_SEPARATOR}},
    {.Name = {45178, 47239}, .Parent = BOTTOM_BAR, .Widget = BUTTON, .Text = STRING_ADVANCED_MODE_BUTTON,
     .Handler = SwitchToAdvancedMode, .Style = {theme::BAR_BUTTON, {PROP_ICON_ID, PICTURE_ADVANCED_MODE_ICON}}},
    {.Parent = BOTTOM_BAR, .Widget = IMAGE, .Style = {theme::BAR_SEPARATOR}},
    {.Name = {45179, 47240}, .Parent = BOTTOM_BAR, .Widget = BUTTON, .Content = CONTENT_TOOL_BUTTON,
     .Text = STRING_FAQ_BUTTON, .Handler = FaqButtonAction,
     .Style = {theme::BAR_BUTTON, {PROP_ICON_ID, PICTURE_SEARCH_ICON}}},
};
// clang-format on

} // namespace

// The logo's entry is taken out before the tree is built, so a hidden logo has no node at all and
// must not be looked up. The panels append to nodes of this tree, so InitSimpleMode calls this
// before it sets them up.
void BuildSimpleModeTree() {
    InstallNodeTree(gSimpleModeTree,
                    IsBrandLogoHidden() ? BuildLayoutTree(RemoveLayoutEntry(LAYOUT, LOGO)) : BuildLayoutTree(LAYOUT));
}

// The tree must exist. Where it may not, as in RefreshSimpleFanGraph, the caller tests
// gSimpleModeTree first.
UI_NODE& Node(NodeName name) {
    return NodeNamed(*gSimpleModeTree, name);
}

namespace {

// Goes through the whole tree, because a label is known here only by the id of its text, and
// several nodes may show the same string.
void UpdateLabelsOf(EFI_STRING_ID id) {
    ForEachNode(*gSimpleModeTree, [id](UI_NODE& node) {
        if (node.Item.TextId == id) {
            UpdateNodeValueText(node);
        }
    });
}

} // namespace

void SetLabelText(EFI_STRING_ID id, const std::u16string& text) {
    // Setting a string moves the rest of its package, in every language.
    if (EngineText(id) == text) {
        // A repeated reading, such as that of a fan that keeps its speed, ends here and also saves
        // the walk through the tree. The labels are then not updated either, not even one that has
        // only just been given this id.
        return;
    }
    // The text goes in as an argument and not as the format, so that a percent sign in it is not
    // read as a format code.
    HiiSetStringPrint(gEngineHiiHandle, id, u"%s", text);
    // Comes after the string is stored, since the labels are found by its id and show what is
    // stored there.
    UpdateLabelsOf(id);
}

// Compares nothing beforehand, unlike SetLabelText: equal texts in the shown language would not
// tell that the other languages agree as well.
void CopyLabelText(EFI_STRING_ID id, EFI_STRING_ID source) {
    HiiCopyStringInPackageLanguages(gEngineHiiHandle, id, source);
    UpdateLabelsOf(id);
}

} // namespace simple
