/*
 * Holds a picture either as one colour without pixels or as a premultiplied bitmap, with
 * `m_uniformColor` telling which. `MakeWritable` turns the first form into the second. After
 * drawing, `Settle` goes back to one colour where it can, or else marks the surface opaque or
 * narrows its ink bounds. `Draw` and `LooksLike` accept both forms.
 */
#include "gui/view/surface.h"

#include "gui/base/drawing.h"

#include "SkCanvas.h"
#include "SkUnPreMultiply.h"

#include <cstring>

namespace {

// Keeps the byte size within INT32_MAX: at four bytes each, 536870911 pixels.
constexpr int64_t MAX_SURFACE_PIXELS = INT32_MAX / sizeof(uint32_t);

bool IsOpaquePixel(uint32_t pixel) {
    return SkColorGetA(pixel) == SK_AlphaOPAQUE;
}

bool IsInk(uint32_t pixel) {
    return pixel != 0;
}

} // namespace

COffscreenSurface::COffscreenSurface(int32_t width, int32_t height, Color color) : m_bounds{0, 0, width, height} {
    BecomeUniform(color);
}

std::span<uint32_t> COffscreenSurface::GetPixels() const {
    return {static_cast<uint32_t*>(m_bitmap.getPixels()), m_bitmap.getSize() / sizeof(uint32_t)};
}

bool COffscreenSurface::MakeWritable() {
    if (m_uniformColor) {
        // The product is taken in 64 bits, since 65536 by 65536 would overflow 32.
        if (m_bounds.IsEmpty() || int64_t{m_bounds.Width()} * m_bounds.Height() > MAX_SURFACE_PIXELS ||
            !m_bitmap.tryAllocN32Pixels(m_bounds.Width(), m_bounds.Height())) {
            return false;
        }
        m_bitmap.eraseColor(*m_uniformColor);
        m_uniformColor.reset();
    }
    // Drawing may leave any pixel translucent, so what an earlier `Settle` found no longer holds.
    // Full ink bounds and "not opaque" are right for whatever comes.
    m_bitmap.setAlphaType(kPremul_SkAlphaType);
    m_ink = m_bounds;
    m_opaque = false;
    return true;
}

void COffscreenSurface::Settle() {
    const std::span<const uint32_t> pixels = GetPixels();
    if (pixels.empty()) {
        return;
    }
    const uint32_t first = pixels.front();
    if (std::all_of(pixels.begin(), pixels.end(), [first](uint32_t pixel) { return pixel == first; })) {
        // Pixels are premultiplied but the stored colour is not: red 64 at alpha 128 comes back as
        // red of about 128.
        BecomeUniform(SkUnPreMultiply::PMColorToColor(first));
    } else if (std::all_of(pixels.begin(), pixels.end(), IsOpaquePixel)) {
        MarkOpaque();
    } else {
        m_ink = FindInkBounds();
    }
}

void COffscreenSurface::MarkOpaque() {
    if (m_uniformColor) {
        BecomeUniform(SkColorSetA(*m_uniformColor, SK_AlphaOPAQUE));
        return;
    }
    m_bitmap.setAlphaType(kOpaque_SkAlphaType);
    m_ink = m_bounds;
    m_opaque = true;
}

bool COffscreenSurface::LooksLike(const COffscreenSurface& other) const {
    if (m_bounds != other.m_bounds || m_ink != other.m_ink || m_uniformColor != other.m_uniformColor) {
        return false;
    }
    // Past the checks above, both surfaces are uniform or both have pixels, and equal bounds let
    // one size serve for both.
    return m_uniformColor || std::memcmp(m_bitmap.getPixels(), other.m_bitmap.getPixels(), m_bitmap.getSize()) == 0;
}

void COffscreenSurface::Draw(SkCanvas& canvas, Point position, const SkPaint& paint) const {
    if (!m_uniformColor) {
        canvas.drawBitmap(m_bitmap, static_cast<float>(position.x), static_cast<float>(position.y), &paint);
        return;
    }
    SkPaint fill(paint);
    // `setColor` also replaces the paint's alpha, so the two are multiplied first: 128 and 128
    // give 128 * 128 / 255 = 64.
    fill.setColor(SkColorSetA(*m_uniformColor, SkColorGetA(*m_uniformColor) * paint.getAlpha() / SK_AlphaOPAQUE));
    canvas.drawRect(ToSkRect(m_bounds.Moved(position.x, position.y)), fill);
}

void COffscreenSurface::BecomeUniform(Color color) {
    m_bitmap.reset();
    m_uniformColor = color;
    m_opaque = IsOpaquePixel(color);
    m_ink = SkColorGetA(color) == SK_AlphaTRANSPARENT ? Rect{} : m_bounds;
}

Rect COffscreenSurface::FindInkBounds() const {
    Rect ink;
    for (int32_t y = 0; y < m_bounds.bottom; ++y) {
        const std::span<const uint32_t> row(m_bitmap.getAddr32(0, y), static_cast<size_t>(m_bounds.right));
        const auto left = std::find_if(row.begin(), row.end(), IsInk);
        if (left != row.end()) {
            // `base()` points one past the last ink pixel, which makes the right edge exclusive:
            // ink in columns 3 to 7 gives 3 and 8.
            const auto right = std::find_if(row.rbegin(), row.rend(), IsInk).base();
            ink = ink.Union(
                {static_cast<int32_t>(left - row.begin()), y, static_cast<int32_t>(right - row.begin()), y + 1});
        }
    }
    return ink;
}

std::unique_ptr<COffscreenSurface> CreateOffscreenSurface(int32_t width, int32_t height, Color color) {
    auto surface = std::make_unique<COffscreenSurface>(width, height, color);
    return surface->MakeWritable() ? std::move(surface) : nullptr;
}
