// Text attributes: the foreground in bits 0-3, the background in bits 4-6.
#pragma once

#include <cstdint>

#include "platform/uefi/types.h"

inline constexpr uint8_t TEXT_BLACK = 0x00;
inline constexpr uint8_t TEXT_BLUE = 0x01;
inline constexpr uint8_t TEXT_CYAN = 0x03;
inline constexpr uint8_t TEXT_LIGHT_GRAY = 0x07;
inline constexpr uint8_t TEXT_DARK_GRAY = 0x08;
inline constexpr uint8_t TEXT_YELLOW = 0x0E;
inline constexpr uint8_t TEXT_WHITE = 0x0F;
inline constexpr uint8_t TEXT_ON_BLUE = 0x10;
inline constexpr uint8_t TEXT_ON_GREEN = 0x20;
inline constexpr uint8_t TEXT_ON_RED = 0x40;
inline constexpr uint8_t TEXT_ON_LIGHT_GRAY = 0x70;

inline constexpr uint8_t TEXT_BRIGHT = 0x08;
inline constexpr uint8_t TEXT_FOREGROUND_MASK = 0x0F;
inline constexpr uint8_t TEXT_BACKGROUND_MASK = 0xF0;

// Given to a drawing routine in place of an attribute, it leaves the cells the colours that they have.
inline constexpr uint8_t TEXT_KEEP_COLORS = 0;

// The fifteen colours of the text-mode objects, as HOOK_GET_TEXT_COLORS supplies them.
struct TEXT_COLORS {
    uint8_t pageBackground;
    uint8_t pageForeground;
    uint8_t selectedMenuBackground;
    uint8_t selectedMenuForeground;
    uint8_t focusedBackground;
    uint8_t focusedForeground;
    uint8_t valueBackground;
    uint8_t valueForeground;
    uint8_t promptBackground;
    uint8_t focusedPromptForeground;
    uint8_t promptForeground;
    uint8_t fieldBackground;
    uint8_t editingForeground;
    uint8_t popupForeground;
    uint8_t popupBackground;
};

// Writable: a frame puts its own background in while it creates its controls.
extern TEXT_COLORS gDefaultTextColors;

// The handler of HOOK_GET_TEXT_COLORS.
EFI_STATUS GetDefaultTextColors(TEXT_COLORS& colors);
