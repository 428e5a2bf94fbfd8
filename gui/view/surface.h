#pragma once

#include "gui/base/geometry.h"

#include "SkBitmap.h"

#include <memory>
#include <optional>
#include <span>

class SkCanvas;
class SkPaint;

// Premultiplied 32-bit pixels off the screen.
//
// Most views are containers that end up blank or in one colour, and most others are transparent for the larger part.
// `Settle` finds that out once, so that such a surface costs no memory and composing skips what it can.
class COffscreenSurface {
public:
    // A surface that holds one colour and no pixels.
    COffscreenSurface(int32_t width, int32_t height, Color color);

    // Null once the pixels have been given up.
    SkBitmap* GetBitmap() { return m_uniformColor ? nullptr : &m_bitmap; }
    std::span<uint32_t> GetPixels() const;

    // Gives the surface pixels to draw on, in the colour that it had. False when there is no memory.
    bool MakeWritable();
    // To be called when drawing has ended.
    void Settle();
    // Promises that every pixel is opaque.
    void MarkOpaque();

    bool IsOpaque() const { return m_opaque; }
    // Everything outside is transparent.
    Rect GetInkBounds() const { return m_ink; }
    bool LooksLike(const COffscreenSurface& other) const;

    // Draws with the top left corner at `position`. The paint gives alpha and colour filter.
    void Draw(SkCanvas& canvas, Point position, const SkPaint& paint) const;

private:
    void BecomeUniform(Color color);
    Rect FindInkBounds() const;

    Rect m_bounds;
    Rect m_ink;
    SkBitmap m_bitmap;
    std::optional<Color> m_uniformColor;
    bool m_opaque = false;
};

// A writable surface of one colour. Null unless both sizes are positive and the pixels can be had.
std::unique_ptr<COffscreenSurface> CreateOffscreenSurface(int32_t width, int32_t height, Color color = 0);
