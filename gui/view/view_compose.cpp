// Putting the cached surfaces of a subtree together.

#include "gui/base/drawing.h"
#include "gui/view/box_blur.h"
#include "gui/view/surface.h"
#include "gui/view/view.h"

#include "SkCanvas.h"
#include "SkColorFilter.h"

struct ComposePass {
    COffscreenSurface& target;
    SkCanvas& canvas; // takes screen coordinates
    Rect bounds;      // the part of the screen that the target stands for
    // An opaque view that hides all that comes before it. Nothing is drawn until the walk has reached it.
    const CView* cover = nullptr;
};

namespace {

// Below a rotation, screen rectangles no longer tell what is visible, and the canvas does the clipping.
constexpr Rect UNBOUNDED = Rect{}.Inflated(1 << 14);

// Spares each frame a search of the whole tree as long as nothing has ever asked for a blur.
bool gBackdropBlurInUse = false;

void DrawSurface(SkCanvas& canvas, const COffscreenSurface& surface, Point position, const Rect& area, uint8_t alpha,
                 const ColorMatrix* matrix) {
    const Rect visible = area.Intersection(surface.GetInkBounds().Moved(position.x, position.y));
    if (visible.IsEmpty() || alpha == SK_AlphaTRANSPARENT) {
        return;
    }
    SkPaint paint;
    paint.setAlpha(alpha);
    if (matrix) {
        paint.setColorFilter(SkColorFilter::MakeMatrixFilterRowMajor255(matrix->data()));
    }
    const bool turned = !canvas.getTotalMatrix().rectStaysRect();
    if (turned) {
        paint.setFilterQuality(kLow_SkFilterQuality);
    }
    const SkAutoCanvasRestore restore(&canvas, true);
    canvas.clipRect(ToSkRect(visible), SkRegion::kIntersect_Op, turned);
    surface.Draw(canvas, position, paint);
}

} // namespace

void CView::SetBlurBackdrop(bool blur) {
    m_blurBackdrop = blur;
    gBackdropBlurInUse = gBackdropBlurInUse || blur;
}

bool CView::BlursBackdrop() const {
    if (!gBackdropBlurInUse || !m_visible) {
        return false;
    }
    for (const CView& child : Children()) {
        if (child.BlursBackdrop()) {
            return true;
        }
    }
    return m_blurBackdrop;
}

void CView::Compose(COffscreenSurface& screen, std::span<const Rect> areas) {
    SkCanvas canvas(*screen.GetBitmap());
    for (const Rect& area : areas) {
        ComposePass pass{screen, canvas, GetScreenRect(), FindCover(area, GetScreenRect())};
        if (!pass.cover) {
            canvas.drawRect(ToSkRect(area), SkPaint());
        }
        ComposeSubtree(pass, area, SK_AlphaOPAQUE);
    }
}

// Pages stay alive behind the one that is shown, so most of the tree is usually out of sight.
const CView* CView::FindCover(const Rect& area, const Rect& screen) const {
    const Rect rect = GetScreenRect();
    const bool drawnPlainly = m_alpha == SK_AlphaOPAQUE && m_rotation == 0 && !m_flatten && !m_blurBackdrop;
    if (!m_visible || !drawnPlainly || !rect.Intersects(screen) || (m_clipChildren && !rect.Contains(area))) {
        return nullptr;
    }
    for (const CView* child = m_lastChild; child; child = child->m_prevSibling) {
        if (const CView* cover = child->FindCover(area, screen)) {
            return cover;
        }
    }
    return m_surface && m_surface->IsOpaque() && !m_useColorMatrix && rect.Contains(area) ? this : nullptr;
}

void CView::ComposeSubtree(ComposePass& pass, Rect area, uint8_t parentAlpha) {
    if (pass.cover == this) {
        pass.cover = nullptr;
    }
    if (!m_visible || (pass.cover && !pass.cover->IsDescendantOf(*this))) {
        return;
    }
    if (m_blurBackdrop) {
        BoxBlur21(pass.target.GetPixels(), static_cast<size_t>(pass.bounds.Width()));
    }

    const Rect rect = GetScreenRect();
    if (m_clipChildren) {
        area = area.Intersection(rect);
    }
    if (area.IsEmpty() || !rect.Intersects(pass.bounds)) {
        return;
    }

    const auto alpha = static_cast<uint8_t>(m_alpha * parentAlpha / SK_AlphaOPAQUE);
    if (m_rotation == 0) {
        ComposeContents(pass, area, alpha);
        return;
    }
    const SkAutoCanvasRestore restore(&pass.canvas, true);
    pass.canvas.clipRect(ToSkRect(area));
    pass.canvas.concat(MakeRotation(m_rotation, GetScreenPivot()));
    ComposeContents(pass, UNBOUNDED, alpha);
}

void CView::ComposeContents(ComposePass& pass, const Rect& area, uint8_t alpha) {
    if (m_flatten && !m_flattenedValid) {
        BuildFlattened();
    }
    if (m_flatten && m_flattened) {
        DrawSurface(pass.canvas, *m_flattened, m_screenPosition, area, alpha, nullptr);
    } else {
        ComposeLayers(pass, area, alpha);
    }
}

void CView::ComposeLayers(ComposePass& pass, const Rect& area, uint8_t alpha) {
    if (m_surface && !pass.cover) {
        const ColorMatrix* matrix = m_useColorMatrix ? m_colorMatrix.get() : nullptr;
        DrawSurface(pass.canvas, *m_surface, m_screenPosition, area, alpha, matrix);
    }
    for (CView& child : Children()) {
        child.ComposeSubtree(pass, area, alpha);
    }
}

void CView::BuildFlattened() {
    m_flattened = CreateOffscreenSurface(m_width, m_height);
    if (!m_flattened) {
        return;
    }
    SkCanvas canvas(*m_flattened->GetBitmap());
    canvas.translate(static_cast<float>(-GetScreenX()), static_cast<float>(-GetScreenY()));
    ComposePass pass{*m_flattened, canvas, GetScreenRect()};
    ComposeLayers(pass, pass.bounds, SK_AlphaOPAQUE);
    m_flattenedValid = true;
}
