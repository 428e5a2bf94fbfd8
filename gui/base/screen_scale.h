#pragma once

#include <cstdint>

// Screens are designed for this size and scaled to the mode in use.
inline constexpr int32_t DESIGN_SCREEN_WIDTH = 1024;
inline constexpr int32_t DESIGN_SCREEN_HEIGHT = 768;

// Screen size over design size; the front end sets both once it has chosen the mode.
inline float gScreenScaleX = 1.0f;
inline float gScreenScaleY = 1.0f;

// Design units to pixels, truncated toward zero.
inline int32_t ScaleX(int32_t value) {
    return static_cast<int32_t>(static_cast<float>(value) * gScreenScaleX);
}

inline int32_t ScaleY(int32_t value) {
    return static_cast<int32_t>(static_cast<float>(value) * gScreenScaleY);
}
