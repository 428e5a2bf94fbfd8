// How widgets look until their properties say otherwise.
#pragma once

#include "gui/base/geometry.h"

inline constexpr Color WIDGET_WHITE = 0xFFFFFFFF;
inline constexpr Color WIDGET_BLACK = 0xFF000000;
inline constexpr Color WIDGET_DARK_GRAY = 0xFF404040;
inline constexpr Color WIDGET_ACCENT = 0xFF1CECFE;
inline constexpr Color WIDGET_ORANGE = 0xFFF08040;

inline constexpr int32_t WIDGET_FONT_SIZE = 20;   // design units
inline constexpr int32_t WIDGET_TEXT_WIDTH = 300; // where a text wraps in a widget that was given no width
