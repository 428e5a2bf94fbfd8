#pragma once

#include <cstdint>
#include <memory>
#include <span>

class SkBitmap;

// Decodes a PNG, a BMP or a baseline JFIF file into premultiplied 32-bit pixels. Null for anything else, for a damaged
// or absurdly large picture, and when memory runs out.
std::unique_ptr<SkBitmap> DecodePicture(std::span<const uint8_t> file);
