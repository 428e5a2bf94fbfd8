#pragma once

#include <algorithm>
#include <cstdint>

// 32-bit ARGB, not premultiplied.
using Color = uint32_t;

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const Point&) const = default;
};

// Right and bottom are exclusive.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    static constexpr Rect FromSize(int32_t x, int32_t y, int32_t width, int32_t height) {
        return {x, y, x + width, y + height};
    }

    constexpr int32_t Width() const { return right - left; }
    constexpr int32_t Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }

    constexpr bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    constexpr bool Contains(const Rect& other) const { return !other.IsEmpty() && Intersection(other) == other; }

    // Rectangles that only touch do not intersect.
    constexpr bool Intersects(const Rect& other) const { return !Intersection(other).IsEmpty(); }

    constexpr Rect Intersection(const Rect& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }

    constexpr Rect Union(const Rect& other) const {
        if (IsEmpty() || other.IsEmpty()) {
            return IsEmpty() ? other : *this;
        }
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }

    constexpr Rect Inflated(int32_t amount) const {
        return {left - amount, top - amount, right + amount, bottom + amount};
    }

    constexpr Rect Moved(int32_t dx, int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }

    bool operator==(const Rect&) const = default;
};

// Placement along one axis, of a view in its parent or of a text in its view.
enum Alignment : uint8_t {
    ALIGN_START = 0,
    ALIGN_CENTER = 1,
    ALIGN_END = 2,
    ALIGN_NONE = 3,
};
