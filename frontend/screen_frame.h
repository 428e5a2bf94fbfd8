#pragma once

// The parts that the full screens have in common: ground, header, clock, tool bar, bottom bar and version line.

#include "frontend/theme.h"
#include "platform/protocols/setup_variable.h"
#include "platform/variables.h"

// As last saved; all zeros when the board has none.
inline SETUP_VARIABLE StoredSetupVariable() {
    return ReadVariableAs<SETUP_VARIABLE>(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID).value_or(SETUP_VARIABLE{});
}

inline bool IsBrandLogoHidden() {
    return StoredSetupVariable().HideBrandLogo != 0;
}

namespace theme {

// Images.
inline constexpr Style SCREEN_GROUND = {FULL_SCREEN, {PROP_BACK_COLOR, GROUND}, {PROP_IMAGE_ID, PICTURE_BACKGROUND}};
inline constexpr Style SCREEN_HEADER = {Box(0, 0, DESIGN_SCREEN_WIDTH, 80), {PROP_IMAGE_ID, PICTURE_HEADER}};
inline constexpr Style BRAND_LOGO = {Box(19, 15, 67, 14), {PROP_IMAGE_ID, PICTURE_BRAND_LOGO}};
inline constexpr Style BAR_SEPARATOR = {Size(1, 20), {PROP_BACK_COLOR, FIELD_BORDER}};

inline constexpr Style CLOCK = {Size(170, 36),
                                {PROP_FONT_SIZE, 16},
                                {PROP_TEXT_COLOR, TEXT},
                                {PROP_TEXT_COLOR_HOVER, ACCENT},
                                {PROP_TEXT_COLOR_FOCUSED, ACCENT},
                                {PROP_ICON_ID, PICTURE_CLOCK_ICON}};

// A horizontal list and a row; both hold buttons of BAR_BUTTON, which still need their PROP_ICON_ID.
inline constexpr Style TOOL_BAR = {Box(208, 46, 816, 20), {PROP_LIST_SPACING, 16}, {PROP_LIST_NO_WRAP, true}};
inline constexpr Style BOTTOM_BAR = {Box(0, 708, DESIGN_SCREEN_WIDTH, 29), {PROP_ROW_KEY_MODE, ROW_KEYS_RIGHT_ALIGNED}};
inline constexpr Style BAR_BUTTON = {TOOL_BUTTON, {PROP_HEIGHT, 20}};

inline constexpr Style VERSION_LINE = {
    LABEL, Box(0, 738, DESIGN_SCREEN_WIDTH, 26), {PROP_TEXT_COLOR, TEXT_MUTED}, {PROP_TEXT_ALIGN, ALIGN_CENTER}};

} // namespace theme
