#include "frontend/advanced/advanced_mode.h"

#include "frontend/advanced/form_styles.h"
#include "frontend/advanced/monitor_panel.h"
#include "frontend/advanced/navigation.h"
#include "frontend/advanced/tool_buttons.h"
#include "frontend/binding/special_rows.h"
#include "frontend/dialogs/change_review.h"
#include "frontend/dialogs/date_time_popup.h"
#include "frontend/fan/fan_page.h"
#include "frontend/favorites/favorites.h"
#include "frontend/nodes/node_values.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/nodes/screens.h"
#include "frontend/screen_frame.h"
#include "frontend/simple/simple_mode.h"
#include "resources/strings/advanced_mode.h"
#include "resources/strings/text_mode.h"

UI_NODE* gAdvancedModeTree = nullptr;

namespace {

constexpr NodeName ROOT{28672, 30720};
constexpr NodeName LOGO{28676, 30724};
constexpr NodeName PAGE_AREA{28693, 30741};
constexpr NodeName TAB_BAR{28694, 30742};
constexpr NodeName FORM_AREA{28696, 30745};
constexpr NodeName HELP_LINE{28701, 30751};
constexpr NodeName HEADER{28679, 30727};
constexpr NodeName CLOCK_PANE{28680, 30728};
constexpr NodeName TOOL_BAR{28684, 30732};
constexpr NodeName BOTTOM_BAR{28710, 30765};
constexpr NodeName MONITOR{28702, 30752};
constexpr NodeName MONITOR_ROWS{28703, 30753};
constexpr NodeName MONITOR_HEADING{28704, 30754};

constexpr int32_t MONITOR_PERIOD_TICKS = 1;
// The tabs reach to the right edge of the form page, so that the longer names of some languages fit without scrolling.
constexpr int16_t TAB_BAR_LEFT = 44;
constexpr int16_t TAB_BAR_WIDTH = FORM_PAGE_WIDTH - TAB_BAR_LEFT;

// Kept at hand: it is wanted at every move of the focus, and a search would go through all form pages first.
UI_NODE* gHelpLine = nullptr;
const UI_NODE_INFO* gFocusBeforeSimpleMode = nullptr;

void ToSimpleModeAction() {
    gFocusBeforeSimpleMode = gCurrentFocusInfo;
    SwitchToSimpleMode();
}

// Tab leads from the page to the header, on to the bottom bar and back.
constexpr LAYOUT_NODE_RECORD LAYOUT[] = {
    {.Name = ROOT,
     .Content = CONTENT_ADVANCED_MODE,
     .Style = {FULL_SCREEN, {PROP_PAGE_KEY_MODE, PAGE_KEYS_TAB_CYCLES}}},
    {.Name = {28673, 30721}, .Parent = ROOT, .Style = {FULL_SCREEN}},
    {.Name = {28674, 30722}, .Parent = ROOT, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::SCREEN_GROUND}},
    {.Name = {28675, 30723}, .Parent = ROOT, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::SCREEN_HEADER}},
    {.Name = LOGO, .Parent = ROOT, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::BRAND_LOGO}},
    {.Name = {28677, 30725},
     .Parent = ROOT,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {Box(105, 14, 360, 19), {PROP_IMAGE_ID, PICTURE_ADVANCED_TITLE}}},
    {.Name = {28678, 30726},
     .Parent = ROOT,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_SETUP_VERSION_LINE,
     .Style = {theme::VERSION_LINE}},

    {.Name = PAGE_AREA,
     .Parent = ROOT,
     .Widget = WIDGET_TYPE_SETUP_PAGE,
     .Content = CONTENT_PAGE,
     .Style = {Box(0, 81, DESIGN_SCREEN_WIDTH, 607), {PROP_PAGE_CLIP, true}}},
    {.Name = TAB_BAR,
     .Parent = PAGE_AREA,
     .Widget = WIDGET_TYPE_HORIZONTAL_LIST,
     .Content = CONTENT_TAB_BAR,
     .Style = {Box(TAB_BAR_LEFT, 0, TAB_BAR_WIDTH, 29), {PROP_LIST_SPACING, 30}, {PROP_HOT_TRACK, true}}},
    {.Name = FORM_AREA,
     .Parent = PAGE_AREA,
     .Style = {Box(0, 30, FORM_PAGE_WIDTH, FORM_PAGE_HEIGHT),
               {PROP_PAGE_KEY_MODE, PAGE_KEYS_PASS_ALL},
               {PROP_PAGE_CLIP, true}}},
    {.Name = {28700, 30750},
     .Parent = PAGE_AREA,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {Box(11, 518, 26, 26), {PROP_IMAGE_ID, PICTURE_HELP_ICON}}},
    {.Name = HELP_LINE,
     .Parent = PAGE_AREA,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Style = {theme::PARAGRAPH,
               At(50, 514),
               {PROP_WIDTH, 777},
               {PROP_MARGIN_Y, 8},
               {PROP_FONT_SIZE, 13},
               {PROP_TEXT_COLOR, theme::TEXT_SOFT}}},

    {.Name = HEADER, .Parent = ROOT, .Style = {Size(DESIGN_SCREEN_WIDTH, 75)}},
    {.Name = CLOCK_PANE, .Parent = HEADER, .Style = {Box(18, 43, 170, 36)}},
    {.Name = {28681, 30729},
     .Parent = CLOCK_PANE,
     .Widget = WIDGET_TYPE_CLOCK,
     .Content = CONTENT_BUTTON,
     .Handler = ShowDateTimePopup,
     .Style = {theme::CLOCK}},
    {.Name = {28682, 30730},
     .Parent = HEADER,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {theme::BAR_SEPARATOR, At(198, 45)}},
    {.Name = {28683, 30731},
     .Parent = HEADER,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {Box(202, 41, 1, 28), {PROP_BACK_COLOR, theme::HAIRLINE}}},
    {.Name = TOOL_BAR, .Parent = HEADER, .Widget = WIDGET_TYPE_HORIZONTAL_LIST, .Style = {theme::TOOL_BAR}},
    {.Name = {28689, 30737},
     .Parent = TOOL_BAR,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Content = CONTENT_TOOL_BUTTON,
     .Text = STRING_LANGUAGE_BUTTON,
     .Handler = LanguageButtonAction,
     .Style = {theme::BAR_BUTTON, {PROP_ICON_ID, PICTURE_LANGUAGE_ICON}}},
    {.Name = {28686, 30734},
     .Parent = TOOL_BAR,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Content = CONTENT_TOOL_BUTTON,
     .Text = STRING_FAVORITES_BUTTON,
     .Handler = FavoritesButtonHandler,
     .Style = {theme::BAR_BUTTON, {PROP_ICON_ID, PICTURE_FAVORITES_ICON}}},
    {.Name = {28690, 30738},
     .Parent = TOOL_BAR,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Content = CONTENT_TOOL_BUTTON,
     .Text = STRING_FAN_CONTROL_BUTTON,
     .Handler = OpenFanPage,
     .Style = {theme::BAR_BUTTON, {PROP_ICON_ID, PICTURE_FAN_ICON}}},
    {.Name = {28685, 30733},
     .Parent = TOOL_BAR,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Content = CONTENT_TOOL_BUTTON,
     .Text = STRING_HOT_KEYS_BUTTON,
     .Handler = HotKeysButtonAction,
     .Style = {theme::BAR_BUTTON, {PROP_ICON_ID, PICTURE_HOT_KEYS_ICON}}},

    {.Name = BOTTOM_BAR, .Parent = ROOT, .Widget = WIDGET_TYPE_ROW, .Style = {theme::BOTTOM_BAR}},
    {.Name = {28713, 30768},
     .Parent = BOTTOM_BAR,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_LAST_MODIFIED_BUTTON,
     .Handler = ShowHistoryAction,
     .Style = {theme::BAR_BUTTON, {PROP_ICON_ID, PICTURE_HISTORY_ICON}}},
    {.Name = {28714, 30769}, .Parent = BOTTOM_BAR, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::BAR_SEPARATOR}},
    {.Name = {28715, 30770},
     .Parent = BOTTOM_BAR,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Text = STRING_SIMPLE_MODE_BUTTON,
     .Handler = ToSimpleModeAction,
     .Style = {theme::BAR_BUTTON, {PROP_ICON_ID, PICTURE_SIMPLE_MODE_ICON}}},
    {.Name = {28714, 30769}, .Parent = BOTTOM_BAR, .Widget = WIDGET_TYPE_IMAGE, .Style = {theme::BAR_SEPARATOR}},
    {.Name = {28716, 30771},
     .Parent = BOTTOM_BAR,
     .Widget = WIDGET_TYPE_PUSH_BUTTON,
     .Content = CONTENT_TOOL_BUTTON,
     .Text = STRING_FAQ_BUTTON,
     .Handler = FaqButtonAction,
     .Style = {theme::BAR_BUTTON, {PROP_ICON_ID, PICTURE_SEARCH_ICON}}},

    {.Name = MONITOR,
     .Parent = ROOT,
     .Content = CONTENT_MONITOR,
     .Handler = RefreshMonitorPanel,
     .Style = {Box(844, 80, 180, 608), {PROP_BACK_COLOR, theme::PANEL}, {PROP_PAGE_TIMER, MONITOR_PERIOD_TICKS}}},
    {.Name = MONITOR_ROWS,
     .Parent = MONITOR,
     .Widget = WIDGET_TYPE_ROW,
     .Style = {Size(178, 604),
               {PROP_BOX_MARGIN_X, 8},
               {PROP_BOX_MARGIN_Y, 5},
               {PROP_BOX_SPACING_X, 5},
               {PROP_BOX_SPACING_Y, 15}}},
    {.Name = MONITOR_HEADING,
     .Parent = MONITOR_ROWS,
     .Widget = WIDGET_TYPE_ROW,
     .Style = {Size(162, 20), {PROP_BOX_SPACING_X, 4}}},
    {.Name = {28705, 30755},
     .Parent = MONITOR_HEADING,
     .Widget = WIDGET_TYPE_IMAGE,
     .Style = {Size(18, 18), {PROP_IMAGE_ID, PICTURE_MONITOR_ICON}}},
    {.Name = {28706, 30756},
     .Parent = MONITOR_HEADING,
     .Widget = WIDGET_TYPE_TEXT_LABEL,
     .Text = STRING_HARDWARE_MONITOR,
     .Style = {theme::LABEL, Size(139, 20), {PROP_FONT_SIZE, 16}}},
};

void BuildAdvancedModeTree() {
    InstallNodeTree(gAdvancedModeTree,
                    IsBrandLogoHidden() ? BuildLayoutTree(RemoveLayoutEntry(LAYOUT, LOGO)) : BuildLayoutTree(LAYOUT));
    gHelpLine = &NodeNamed(*gAdvancedModeTree, HELP_LINE);
}

} // namespace

void InitAdvancedMode() {
    ResetNavigation();
    AdoptDynamicPages();
    BuildAdvancedModeTree();
    BuildAdvancedTabs(NodeNamed(*gAdvancedModeTree, TAB_BAR));
    BuildMonitorPanel(NodeNamed(*gAdvancedModeTree, MONITOR_ROWS));
}

UI_NODE* FormPageArea() {
    return gAdvancedModeTree != nullptr ? &NodeNamed(*gAdvancedModeTree, FORM_AREA) : nullptr;
}

void ShowHelpLine(const UI_NODE* row) {
    if (gAdvancedModeTree != nullptr) {
        gHelpLine->Item.Text = row != nullptr ? StatementHelp(*row) : u"";
        UpdateNodeValueText(*gHelpLine);
    }
}

void ModeSwitchHotKey() {
    if (IsShown(gAdvancedModeTree)) {
        ToSimpleModeAction();
    } else if (IsShown(gSimpleModeTree)) {
        gCurrentFocusInfo = gFocusBeforeSimpleMode;
        SwitchToAdvancedMode();
    }
}
