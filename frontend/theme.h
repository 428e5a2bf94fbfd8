// The look that all screens share: a dark ground, one cyan accent, white text.
#pragma once

#include "frontend/nodes/layout.h"
#include "platform/protocols/picture_ids.h"

namespace theme {

inline constexpr Color ACCENT = 0xFF1CECFE;
inline constexpr Color ACCENT_STRONG = 0xCC1CECFE; // frames, and the fill of a focused button
inline constexpr Color ACCENT_WASH = 0x381CECFE;   // behind a focused row
inline constexpr Color HOVER_WASH = 0x14FFFFFF;
inline constexpr Color CLEAR = 0x00000001; // nothing to see; a colour of 0 would keep the previous one

inline constexpr Color BLACK = 0xFF000000;
inline constexpr Color GROUND = 0xFF0E1318;
inline constexpr Color PANEL = 0xFF151C23;
inline constexpr Color RAISED = 0xFF1E2832; // a button or row on a panel
inline constexpr Color RAISED_FOCUSED = 0xFF1A4A54;
inline constexpr Color FIELD = 0xFF0A0E12;
inline constexpr Color BAND = 0xFF2B2C2D;
inline constexpr Color HAIRLINE = 0xFF2A3540;
inline constexpr Color FIELD_BORDER = 0xFF52616E;
inline constexpr Color DIALOG_RULE = 0xFF777777;

inline constexpr Color TEXT = 0xFFFFFFFF;
inline constexpr Color TEXT_SOFT = 0xFFC5CED6;
inline constexpr Color TEXT_MUTED = 0xFF9FA0A0;
inline constexpr Color TEXT_DISABLED = 0xFF727271;
inline constexpr Color TEXT_ON_ACCENT = 0xFF04161A;

inline constexpr int16_t DIALOG_BAND_TOP = 229;
inline constexpr uint8_t DIALOG_DIM_ALPHA = 70;

using Style = LAYOUT_PROPERTY_RECORD[];

// Text. A label of a given size clips its text; a paragraph takes a width and grows downwards.
inline constexpr Style LABEL = {{PROP_TEXT_COLOR, TEXT},
                                {PROP_TEXT_COLOR_DISABLED, TEXT_DISABLED},
                                {PROP_FONT_SIZE, 14},
                                {PROP_TEXT_VALIGN, ALIGN_CENTER}};
inline constexpr Style PARAGRAPH = {LABEL, {PROP_TEXT_VALIGN, ALIGN_START}, {PROP_AUTO_HEIGHT, true}};
inline constexpr Style PAGE_TITLE = {PARAGRAPH, {PROP_FONT_SIZE, 36}, {PROP_WIDTH, 780}};
inline constexpr Style CAPTION = {LABEL, {PROP_TEXT_COLOR, TEXT_MUTED}, {PROP_FONT_SIZE, 12}};

// A root that reaches beyond the bottom edge, so that no rounding leaves a line of the page uncovered.
inline constexpr Style DIALOG_PAGE = {Box(0, 0, DESIGN_SCREEN_WIDTH, 786)};

constexpr LAYOUT_PROPERTY_RECORD Band(int16_t height) {
    return Box(0, DIALOG_BAND_TOP, DESIGN_SCREEN_WIDTH, height);
}

// The images that every dialog starts with. The band still needs its box: see Band.
inline constexpr Style DIALOG_DIM = {FULL_SCREEN, {PROP_BACK_COLOR, BLACK}, {PROP_ALPHA, DIALOG_DIM_ALPHA}};
inline constexpr Style DIALOG_BAND = {{PROP_BACK_COLOR, BAND}};
inline constexpr Style DIALOG_TITLE = {PARAGRAPH, {PROP_FONT_SIZE, 18}};
inline constexpr Style DIALOG_TEXT = {PARAGRAPH, {PROP_TEXT_COLOR, TEXT_SOFT}};
inline constexpr Style DIALOG_SEPARATOR = {Size(512, 10), {PROP_TEXT_COLOR, DIALOG_RULE}};

// A framed button; the focused one is filled.
inline constexpr Style BUTTON = {Size(130, 35),
                                 {PROP_FONT_SIZE, 14},
                                 {PROP_TEXT_ALIGN, ALIGN_CENTER},
                                 {PROP_TEXT_VALIGN, ALIGN_CENTER},
                                 {PROP_TEXT_COLOR, TEXT},
                                 {PROP_TEXT_COLOR_HOVER, ACCENT},
                                 {PROP_TEXT_COLOR_FOCUSED, TEXT_ON_ACCENT},
                                 {PROP_TEXT_COLOR_HOVER_FOCUSED, TEXT_ON_ACCENT},
                                 {PROP_TEXT_COLOR_DISABLED, TEXT_DISABLED},
                                 {PROP_DRAW_FILL, true},
                                 {PROP_DRAW_BORDER, true},
                                 {PROP_BORDER_COLOR, TEXT_SOFT},
                                 {PROP_BORDER_COLOR_HOVER, ACCENT_STRONG},
                                 {PROP_BORDER_COLOR_FOCUSED, ACCENT_STRONG},
                                 {PROP_BORDER_COLOR_HOVER_FOCUSED, ACCENT_STRONG},
                                 {PROP_BORDER_COLOR_DISABLED, TEXT_DISABLED},
                                 {PROP_FILL_COLOR, CLEAR},
                                 {PROP_FILL_COLOR_HOVER, CLEAR},
                                 {PROP_FILL_COLOR_FOCUSED, ACCENT_STRONG},
                                 {PROP_FILL_COLOR_HOVER_FOCUSED, ACCENT},
                                 {PROP_FILL_COLOR_DISABLED, CLEAR}};

// One of a few buttons of which one is chosen: the chosen one keeps an accent text on a tinted face once the focus has
// left it.
inline constexpr Style CHOICE_BUTTON = {
    BUTTON, {PROP_SELECTED_TEXT_COLOR, ACCENT}, {PROP_BACK_COLOR_FOCUSED, ACCENT_WASH}};

// A button that is only its text.
inline constexpr Style TEXT_BUTTON = {{PROP_FONT_SIZE, 14},
                                      {PROP_TEXT_VALIGN, ALIGN_CENTER},
                                      {PROP_TEXT_COLOR, TEXT},
                                      {PROP_TEXT_COLOR_HOVER, ACCENT},
                                      {PROP_TEXT_COLOR_FOCUSED, ACCENT},
                                      {PROP_TEXT_COLOR_HOVER_FOCUSED, ACCENT},
                                      {PROP_TEXT_COLOR_DISABLED, TEXT_DISABLED}};

// A button of a tool bar: as wide as its text, with PROP_ICON_ID on the left. It still needs its height.
inline constexpr Style TOOL_BUTTON = {TEXT_BUTTON,
                                      {PROP_TEXT_COLOR, TEXT_SOFT},
                                      {PROP_BACK_COLOR_HOVER, CLEAR},
                                      {PROP_BACK_COLOR_FOCUSED, ACCENT_WASH},
                                      {PROP_BACK_COLOR_HOVER_FOCUSED, ACCENT_WASH},
                                      {PROP_BUTTON_ICON_PLACEMENT, ICON_PLACEMENT_LEFT},
                                      {PROP_BUTTON_ICON_SIZE, 16},
                                      {PROP_BUTTON_REPORT_POINTER, true},
                                      {PROP_BUTTON_FACE_AUTO_SIZE, true}};

// The sunken frame of whatever takes a value.
inline constexpr Style FIELD_FRAME = {{PROP_FONT_SIZE, 14},
                                      {PROP_TEXT_ALIGN, ALIGN_START},
                                      {PROP_TEXT_VALIGN, ALIGN_CENTER},
                                      {PROP_TEXT_X, 12},
                                      {PROP_TEXT_COLOR, TEXT},
                                      {PROP_TEXT_COLOR_HOVER, TEXT},
                                      {PROP_TEXT_COLOR_FOCUSED, ACCENT},
                                      {PROP_TEXT_COLOR_HOVER_FOCUSED, ACCENT},
                                      {PROP_TEXT_COLOR_DISABLED, TEXT_DISABLED},
                                      {PROP_DRAW_GLOW, false},
                                      {PROP_BORDER_COLOR, FIELD_BORDER},
                                      {PROP_BORDER_COLOR_HOVER, TEXT_SOFT},
                                      {PROP_BORDER_COLOR_FOCUSED, ACCENT},
                                      {PROP_BORDER_COLOR_HOVER_FOCUSED, ACCENT},
                                      {PROP_BORDER_COLOR_DISABLED, HAIRLINE},
                                      {PROP_FILL_COLOR, FIELD},
                                      {PROP_FILL_COLOR_HOVER, FIELD},
                                      {PROP_FILL_COLOR_FOCUSED, FIELD},
                                      {PROP_FILL_COLOR_HOVER_FOCUSED, FIELD},
                                      {PROP_FILL_COLOR_DISABLED, CLEAR}};

inline constexpr Style LIST_ROWS = {{PROP_LIST_ROW_TEXT_COLOR, TEXT},
                                    {PROP_LIST_ROW_TEXT_COLOR_HOVER, TEXT},
                                    {PROP_LIST_ROW_TEXT_COLOR_FOCUSED, TEXT_ON_ACCENT},
                                    {PROP_LIST_ROW_TEXT_COLOR_HOVER_FOCUSED, TEXT_ON_ACCENT},
                                    {PROP_LIST_ROW_BACK_COLOR_HOVER, ACCENT_WASH},
                                    {PROP_LIST_ROW_BACK_COLOR_FOCUSED, ACCENT_STRONG},
                                    {PROP_LIST_ROW_BACK_COLOR_HOVER_FOCUSED, ACCENT}};

// A list that keeps the size given to it, without a frame.
inline constexpr Style LIST = {LIST_ROWS,
                               {PROP_FONT_SIZE, 14},
                               {PROP_LIST_AUTO_HEIGHT, false},
                               {PROP_DRAW_FILL, false},
                               {PROP_DRAW_BORDER, false},
                               {PROP_DRAW_GLOW, false}};

inline constexpr Style DROP_DOWN = {FIELD_FRAME,
                                    LIST_ROWS,
                                    {PROP_IMAGE_ID, PICTURE_DROP_DOWN_ARROW},
                                    {PROP_DROP_DOWN_KEEP_INSIDE, true},
                                    {PROP_DROP_DOWN_ARROW_WIDTH, 28},
                                    {PROP_DROP_DOWN_ARROW_HEIGHT, 28}};

inline constexpr Style SWITCH = {{PROP_FONT_SIZE, 13},
                                 {PROP_TEXT_COLOR, TEXT_SOFT},
                                 {PROP_TEXT_COLOR_HOVER, TEXT},
                                 {PROP_TEXT_COLOR_FOCUSED, TEXT},
                                 {PROP_TEXT_COLOR_HOVER_FOCUSED, TEXT},
                                 {PROP_TEXT_COLOR_DISABLED, TEXT_DISABLED},
                                 {PROP_SWITCH_LABEL_MODE, SWITCH_LABELS_ON_OFF},
                                 {PROP_SWITCH_ON_ID, PICTURE_SWITCH_ON},
                                 {PROP_SWITCH_ON_ID_FOCUSED, PICTURE_SWITCH_ON_FOCUSED},
                                 {PROP_SWITCH_ON_ID_HOVER, PICTURE_SWITCH_ON_HOVER},
                                 {PROP_SWITCH_ON_ID_HOVER_FOCUSED, PICTURE_SWITCH_ON_HOVER_FOCUSED},
                                 {PROP_SWITCH_ON_ID_DISABLED, PICTURE_SWITCH_ON_DISABLED},
                                 {PROP_SWITCH_OFF_ID, PICTURE_SWITCH_OFF},
                                 {PROP_SWITCH_OFF_ID_FOCUSED, PICTURE_SWITCH_OFF_FOCUSED},
                                 {PROP_SWITCH_OFF_ID_HOVER, PICTURE_SWITCH_OFF_HOVER},
                                 {PROP_SWITCH_OFF_ID_HOVER_FOCUSED, PICTURE_SWITCH_OFF_HOVER_FOCUSED},
                                 {PROP_SWITCH_OFF_ID_DISABLED, PICTURE_SWITCH_OFF_DISABLED}};

} // namespace theme
