// The look of the full-screen tools that browse a drive: a title, the firmware's identity, a drive list beside a file
// list, a key help and an Exit button.
#pragma once

#include "frontend/theme.h"

namespace browser_style {

using namespace theme;

// Left and Right go from one list to the other and on to the button; Tab circles.
inline constexpr Style PAGE = {FULL_SCREEN, {PROP_PAGE_KEY_MODE, PAGE_KEYS_TAB_CYCLES}};
inline constexpr Style PANE_KEYS = {{PROP_PAGE_KEY_MODE, PAGE_KEYS_PASS_AT_ENDS}};

inline constexpr Style BACKGROUND = {FULL_SCREEN, {PROP_BACK_COLOR, GROUND}, {PROP_IMAGE_ID, PICTURE_BACKGROUND}};
inline constexpr Style LOGO = {Box(872, 28, 120, 32), {PROP_IMAGE_ID, PICTURE_BRAND_LOGO}};
inline constexpr Style TITLE_ICON = {Box(32, 28, 32, 32)};
inline constexpr Style TITLE = {LABEL, Box(76, 26, 760, 36), {PROP_FONT_SIZE, 22}};
inline constexpr Style INTRODUCTION = {DIALOG_TEXT, At(32, 76), {PROP_WIDTH, 960}};

inline constexpr Style IDENTITY_PANEL = {Box(32, 120, 960, 48), {PROP_BACK_COLOR, PANEL}};
inline constexpr Style IDENTITY_TITLE = {LABEL, Box(48, 120, 184, 48), {PROP_FONT_SIZE, 16}, {PROP_TEXT_COLOR, ACCENT}};
inline constexpr Style IDENTITY_MODEL = {LABEL, Box(258, 120, 290, 48)};
inline constexpr Style IDENTITY_VERSION = {LABEL, Box(558, 120, 200, 48)};
inline constexpr Style IDENTITY_DATE = {LABEL, Box(768, 120, 210, 48)};

inline constexpr Style PATH_LINE = {LABEL, Box(32, 180, 960, 26)};
inline constexpr Style HEADING = {LABEL, {PROP_TEXT_COLOR, ACCENT}};
inline constexpr Style DRIVE_HEADING = {HEADING, Box(32, 214, 200, 26)};
inline constexpr Style FOLDER_HEADING = {HEADING, Box(248, 214, 744, 26)};
inline constexpr Style DRIVE_PANE = {PANE_KEYS, Box(32, 242, 200, 356), {PROP_BACK_COLOR, PANEL}};
inline constexpr Style FOLDER_PANE = {PANE_KEYS, Box(248, 242, 744, 356), {PROP_BACK_COLOR, PANEL}};
// The drive list marks the drive whose folder is shown.
inline constexpr Style DRIVE_LIST = {LIST, Box(0, 4, 200, 340), {PROP_SELECTED_TEXT_COLOR, ACCENT}};
inline constexpr Style FOLDER_LIST = {LIST, Box(0, 4, 744, 340)};

inline constexpr Style HELP_PANE = {Box(32, 614, 800, 126)};
inline constexpr Style HELP_ICON = {Box(0, 3, 18, 18), {PROP_IMAGE_ID, PICTURE_HELP_ICON}};
inline constexpr Style HELP_HEADING = {HEADING, Box(26, 0, 300, 24)};
inline constexpr Style HELP_TEXT = {DIALOG_TEXT, At(26, 30), {PROP_WIDTH, 774}};
inline constexpr Style EXIT_PANE = {PANE_KEYS, Box(862, 705, 130, 35)};

} // namespace browser_style
