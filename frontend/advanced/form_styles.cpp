#include "frontend/advanced/form_styles.h"

#include "frontend/theme.h"

namespace {

// Every row is packed from the left, so the columns line up as long as the widths before them add up alike:
// the indent (or an icon with its gaps), the prompt (less any readouts), and the value.
constexpr int16_t LIST_X = 12;
constexpr int16_t LIST_WIDTH = 825;
constexpr int16_t ROW_WIDTH = 810;
constexpr int16_t INDENT = 40;
constexpr int16_t GAP = 8;
constexpr int16_t ICON_WIDTH = 24;
constexpr int16_t PROMPT_WIDTH = 452;
constexpr int16_t VALUE_WIDTH = 300;
constexpr int16_t FULL_WIDTH = PROMPT_WIDTH + GAP + VALUE_WIDTH;
constexpr int16_t READOUT_WIDTH = 52;
constexpr int16_t WIDE_READOUT_WIDTH = 2 * READOUT_WIDTH + GAP;
constexpr int16_t PART_HEIGHT = 32;
constexpr int16_t TABLE_PROMPT_WIDTH = 300;
constexpr int32_t FONT_SIZE = 15;

// The frame of a field lies this far inside its box. Bare text is indented to start where the text of a field does.
constexpr int32_t VALUE_TEXT_INDENT = 12;

constexpr theme::Style ROW = {Size(ROW_WIDTH, PART_HEIGHT + 4),
                              {PROP_BOX_MARGIN_X, INDENT},
                              {PROP_BOX_MARGIN_Y, 2},
                              {PROP_BOX_SPACING_X, GAP},
                              {PROP_BACK_COLOR_FOCUSED, theme::ACCENT_WASH},
                              {PROP_BACK_COLOR_HOVER, theme::HOVER_WASH}};
constexpr theme::Style ICON_ROW = {ROW, {PROP_BOX_MARGIN_X, INDENT - GAP - ICON_WIDTH}};
constexpr theme::Style TEXT_ROW = {{PROP_WIDTH, ROW_WIDTH},
                                   {PROP_AUTO_HEIGHT, true},
                                   {PROP_BOX_MARGIN_X, INDENT},
                                   {PROP_BOX_MARGIN_Y, 3},
                                   {PROP_BOX_SPACING_X, GAP}};

constexpr theme::Style PROMPT = {theme::LABEL, Size(PROMPT_WIDTH, PART_HEIGHT), {PROP_FONT_SIZE, FONT_SIZE}};
constexpr theme::Style BUTTON_PROMPT = {theme::TEXT_BUTTON, Size(FULL_WIDTH, PART_HEIGHT), {PROP_FONT_SIZE, FONT_SIZE}};
constexpr theme::Style TEXT = {theme::PARAGRAPH, {PROP_FONT_SIZE, FONT_SIZE}, {PROP_TEXT_COLOR, theme::TEXT_SOFT}};
constexpr theme::Style TEXT_VALUE = {TEXT, {PROP_TEXT_COLOR, theme::TEXT}, {PROP_MARGIN_X, VALUE_TEXT_INDENT}};
constexpr theme::Style SUBTITLE = {TEXT, {PROP_WIDTH, FULL_WIDTH}, {PROP_TEXT_COLOR, theme::ACCENT}};
constexpr theme::Style READOUT = {Size(READOUT_WIDTH, PART_HEIGHT), {PROP_FONT_SIZE, 13}};
constexpr theme::Style CLOCK_VALUE = {theme::LABEL,
                                      Size(VALUE_WIDTH, PART_HEIGHT),
                                      {PROP_FONT_SIZE, FONT_SIZE},
                                      {PROP_TEXT_ALIGN, ALIGN_START},
                                      {PROP_TEXT_X, VALUE_TEXT_INDENT}};

constexpr LAYOUT_PROPERTY_RECORD BesideReadouts(int count) {
    return {PROP_WIDTH, PROMPT_WIDTH - count * (READOUT_WIDTH + GAP)};
}

constexpr StyleGroup FORM_STYLES[] = {
    {STYLE_FORM_PAGE, {Box(0, 0, FORM_PAGE_WIDTH, FORM_PAGE_HEIGHT)}},
    {STYLE_FORM_BACKGROUND, {Box(0, 0, FORM_PAGE_WIDTH, FORM_PAGE_HEIGHT), {PROP_BACK_COLOR, theme::GROUND}}},
    {STYLE_STATEMENT_LIST, {Box(LIST_X, 8, LIST_WIDTH, FORM_PAGE_HEIGHT - 8)}},

    {STYLE_ROW, {ROW}},
    {STYLE_DATE_TIME_ROW, {ROW}},
    {STYLE_TEXT_ROW, {TEXT_ROW}},
    {STYLE_LINK_ROW, {ICON_ROW}},
    {STYLE_BACK_ROW, {ICON_ROW}},
    {STYLE_LINK_ARROW, {Size(ICON_WIDTH, PART_HEIGHT), {PROP_IMAGE_ID, PICTURE_LINK_ARROW}}},
    {STYLE_BACK_ICON,
     {Size(ICON_WIDTH, PART_HEIGHT), {PROP_IMAGE_ID, PICTURE_BACK_ARROW}, {PROP_BUTTON_CLICK_WITHOUT_FOCUS, true}}},
    {STYLE_BACK_BUTTON, {BUTTON_PROMPT, {PROP_TEXT_COLOR, theme::TEXT_SOFT}}},
    {STYLE_SEPARATOR, {Size(750, 10), {PROP_TEXT_COLOR, theme::TEXT_MUTED}, {PROP_ALPHA, 90}}},

    {STYLE_PROMPT, {PROMPT}},
    {STYLE_CHECKBOX_PROMPT, {PROMPT}},
    {STYLE_ONE_OF_PROMPT, {PROMPT}},
    {STYLE_BUTTON_PROMPT, {BUTTON_PROMPT}},
    {STYLE_SUBTITLE_PROMPT, {SUBTITLE}},
    {STYLE_TEXT_PROMPT, {TEXT, {PROP_WIDTH, PROMPT_WIDTH}}},
    {STYLE_TABLE_SUBTITLE, {SUBTITLE, {PROP_FONT_SIZE, 13}}},
    {STYLE_TABLE_PROMPT, {TEXT, {PROP_WIDTH, TABLE_PROMPT_WIDTH}, {PROP_FONT_SIZE, 13}}},

    {STYLE_FIRST_READOUT_PROMPT, {PROMPT, BesideReadouts(1)}},
    {STYLE_FIRST_READOUT_PROMPT + 1, {PROMPT, BesideReadouts(2)}},
    {STYLE_FIRST_READOUT_PROMPT + 2, {PROMPT, BesideReadouts(3)}},
    {STYLE_FIRST_READOUT_PROMPT + 3, {PROMPT, BesideReadouts(4)}},
    {STYLE_FIRST_READOUT_PROMPT + 4, {PROMPT, BesideReadouts(2)}},
    {STYLE_FIRST_READOUT_ONE_OF_PROMPT, {PROMPT, BesideReadouts(1)}},
    {STYLE_FIRST_READOUT_ONE_OF_PROMPT + 1, {PROMPT, BesideReadouts(2)}},
    {STYLE_FIRST_READOUT_ONE_OF_PROMPT + 2, {PROMPT, BesideReadouts(3)}},
    {STYLE_FIRST_READOUT_ONE_OF_PROMPT + 3, {PROMPT, BesideReadouts(4)}},
    {STYLE_FIRST_READOUT_ONE_OF_PROMPT + 4, {PROMPT, BesideReadouts(2)}},
    {STYLE_FIRST_CHANNEL_READOUT, {READOUT}},
    {STYLE_FIRST_CHANNEL_READOUT + 1, {READOUT}},
    {STYLE_FIRST_CHANNEL_READOUT + 2, {READOUT}},
    {STYLE_FIRST_CHANNEL_READOUT + 3, {READOUT}},
    {STYLE_SINGLE_READOUT, {READOUT, {PROP_WIDTH, WIDE_READOUT_WIDTH}}},
    {STYLE_VOLTAGE_READOUT, {READOUT, {PROP_WIDTH, WIDE_READOUT_WIDTH}}},

    {STYLE_TEXT_VALUE, {TEXT_VALUE, {PROP_WIDTH, VALUE_WIDTH}}},
    {STYLE_TABLE_VALUE, {TEXT_VALUE, {PROP_WIDTH, FULL_WIDTH - GAP - TABLE_PROMPT_WIDTH}, {PROP_FONT_SIZE, 13}}},
    {STYLE_ACTION_VALUE, {Size(0, 0)}},
    {STYLE_ONE_OF_VALUE, {theme::DROP_DOWN, Size(VALUE_WIDTH, PART_HEIGHT)}},
    {STYLE_EDIT_VALUE, {theme::FIELD_FRAME, Size(VALUE_WIDTH, PART_HEIGHT), {PROP_EDIT_COMMIT_ON_CHANGE, true}}},
    {STYLE_CHECKBOX_VALUE, {theme::SWITCH, Size(112, PART_HEIGHT)}},
    {STYLE_DATE_VALUE, {CLOCK_VALUE}},
    {STYLE_TIME_VALUE, {CLOCK_VALUE}},
};

} // namespace

void ApplyFormStyles(UI_NODE& root) {
    ApplyStyleTable(root, FORM_STYLES);
}
