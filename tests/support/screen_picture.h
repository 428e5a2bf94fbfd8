// Looking at what the test firmware's display shows.
#pragma once

#include "gui/base/geometry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

inline std::ostream& operator<<(std::ostream& stream, const Rect& rect) {
    return stream << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}

namespace host {

Rect DisplayRect();

// Always with alpha 255.
Color ColorAt(int32_t x, int32_t y);
size_t CountPixels(const Rect& area, Color color);
// The smallest rectangle around the pixels of `area` that are not of the colour `background`.
Rect FindInk(const Rect& area, Color background = 0xFF000000);

testing::AssertionResult IsNearColor(Color actual, Color expected, int tolerance);

// Writes screenshots/NAME.png in the build folder.
void SaveScreenshot(const std::string& name, const Rect& area = DisplayRect());

// Compares with tests/references/NAME.png, allowing for slightly different anti-aliasing. What differs is saved as a
// screenshot. With RENEW_REFERENCES=1 in the environment the reference is written instead.
testing::AssertionResult MatchesReference(const std::string& name, const Rect& area = DisplayRect());

} // namespace host
