#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Blurs rows of `width` pixels in place with a box of 21 by 21, repeating the edge pixels, and makes them opaque.
void BoxBlur21(std::span<uint32_t> pixels, size_t width);
