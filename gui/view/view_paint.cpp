// What a view looks like, and how it gets that look into its cache.

#include "gui/app/compositor.h"
#include "gui/base/drawing.h"
#include "gui/image/image_cache.h"
#include "gui/view/surface.h"
#include "gui/view/view.h"

#include "SkCanvas.h"

// For a property that changes how the caches are put together, but not what is in them.
template <typename T>
void CView::SetComposeProperty(T& property, T value) {
    if (property != value) {
        InvalidateSubtreeArea();
        property = value;
        InvalidateSubtreeArea();
    }
}

template <typename T>
void CView::SetPaintProperty(T& property, T value, bool givesContent) {
    property = value;
    m_hasContent = m_hasContent || givesContent;
    Invalidate();
}

void CView::SetVisible(bool visible) {
    SetComposeProperty(m_visible, visible);
    Invalidate();
    ApplyLayout();
    if (m_parent) {
        m_parent->RunLayout();
    }
}

void CView::SetBackColor(Color color) {
    SetPaintProperty(m_backColor, color, true);
}

void CView::SetForeColor(Color color) {
    SetPaintProperty(m_foreColor, color, true);
}

void CView::SetDrawGlow(bool draw) {
    SetPaintProperty(m_drawGlow, draw, draw);
}

void CView::SetDrawBorder(bool draw) {
    SetPaintProperty(m_drawBorder, draw, draw);
}

void CView::SetDrawFill(bool draw) {
    SetPaintProperty(m_drawFill, draw, draw);
}

void CView::SetShowImage(bool show) {
    SetPaintProperty(m_showImage, show, show);
}

void CView::SetScale(float scale) {
    SetPaintProperty(m_scale, scale, false);
}

void CView::SetAlpha(uint8_t alpha) {
    SetComposeProperty(m_alpha, alpha);
}

void CView::SetClipChildren(bool clip) {
    SetComposeProperty(m_clipChildren, clip);
    Invalidate();
}

void CView::SetRotation(int32_t degrees) {
    SetComposeProperty(m_rotation, degrees);
}

void CView::SetPivotX(int32_t x) {
    SetComposeProperty(m_pivot.x, x);
}

void CView::SetPivotY(int32_t y) {
    SetComposeProperty(m_pivot.y, y);
}

void CView::SetShadow(bool shadow) {
    SetComposeProperty(m_shadow, shadow);
}

void CView::SetShadowSize(int32_t size) {
    SetComposeProperty(m_shadowSize, size);
}

void CView::SetFlatten(bool flatten) {
    InvalidateFlattened();
    SetComposeProperty(m_flatten, flatten);
}

void CView::SetColorMatrix(const ColorMatrix& matrix) {
    m_colorMatrix = std::make_unique<ColorMatrix>(matrix);
}

uint8_t CView::GetEffectiveAlpha() const {
    uint32_t alpha = m_alpha;
    for (const CView* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        alpha = alpha * ancestor->m_alpha / SK_AlphaOPAQUE;
    }
    return static_cast<uint8_t>(alpha);
}

void CView::SetImage(const SkBitmap* image) {
    SetPaintProperty(m_image, image, false);
}

void CView::SetImageResource(const EFI_GUID& source, uint32_t id) {
    SetImage(CImageCache::GetInstance().GetByResource(source, id));
}

void CView::SetImagePath(std::string_view path) {
    SetImage(CImageCache::GetInstance().GetByPath(path));
}

void CView::SetImagePixels(std::span<const uint32_t> pixels, const EFI_GUID& key) {
    SetImage(CImageCache::GetInstance().GetByPixels(pixels, m_width, m_height, key));
}

void CView::Invalidate() {
    CScreenCompositor::GetInstance().InvalidateView(*this);
}

void CView::InvalidateRect() {
    CScreenCompositor::GetInstance().AddDirtyRect(*this);
}

void CView::MarkDirty() {
    NotifyListeners(VIEW_EVENT_DIRTY);
    m_dirty = true;
}

void CView::InvalidateSubtreeArea() {
    CScreenCompositor::GetInstance().AddDirtySubtree(*this);
    if (m_parent) {
        m_parent->InvalidateFlattenedAncestors();
    }
}

void CView::InvalidateFlattenedAncestors() {
    for (CView* view = this; view; view = view->m_parent) {
        view->InvalidateFlattened();
    }
}

void CView::DropCaches() {
    if (!std::exchange(m_subtreeHasCaches, false)) {
        return;
    }
    m_dirty = m_dirty || m_surface;
    m_surface.reset();
    m_flattened.reset();
    InvalidateFlattened();
    for (CView& child : Children()) {
        child.DropCaches();
    }
}

std::span<uint32_t> CView::GetPixels() {
    m_hasContent = true;
    if (!m_surface) {
        m_surface = CreateOffscreenSurface(m_width, m_height);
    }
    for (CView* view = this; view; view = view->m_parent) {
        view->m_subtreeHasCaches = true;
    }
    return m_surface && m_surface->MakeWritable() ? m_surface->GetPixels() : std::span<uint32_t>{};
}

// Pages stay alive behind the one that is shown; without this, each page that has been seen would keep the caches of
// all its views for good.
void CView::Paint() {
    const Rect rect = GetScreenRect();
    const CView* cover = FindCover(rect, rect);
    PaintSubtree(cover);
}

void CView::PaintSubtree(const CView*& cover) {
    if (cover == this) {
        cover = nullptr;
    }
    if (cover && !cover->IsDescendantOf(*this)) {
        DropCaches();
        return;
    }
    if (IsOffScreen()) {
        return;
    }
    m_subtreeHasCaches = true;
    if (m_dirty && m_hasContent) {
        m_dirty = false;
        if (m_preserveContents) {
            RenderOverCache();
        } else {
            ReplaceCache(Render());
        }
    }
    for (CView& child : Children()) {
        child.PaintSubtree(cover);
    }
}

std::unique_ptr<COffscreenSurface> CView::Render() {
    auto surface = std::make_unique<COffscreenSurface>(m_width, m_height, m_backColor);
    const bool drawsMore = m_delegate || (m_showImage && m_image);
    if (drawsMore && surface->MakeWritable()) {
        SkCanvas canvas(*surface->GetBitmap());
        DrawContent(canvas);
        surface->Settle();
    }
    if (m_opaque) {
        surface->MarkOpaque();
    }
    return surface;
}

// Refreshing a page repaints many views just as they were. Only what really differs is composed again.
void CView::ReplaceCache(std::unique_ptr<COffscreenSurface> surface) {
    if (m_surface && m_surface->LooksLike(*surface)) {
        return;
    }
    const Rect changed = surface->GetInkBounds().Union(m_surface ? m_surface->GetInkBounds() : Rect{});
    m_surface = std::move(surface);
    CScreenCompositor::GetInstance().AddDirtyRect(*this, changed.Moved(GetScreenX(), GetScreenY()));
    InvalidateFlattenedAncestors();
}

void CView::RenderOverCache() {
    if (GetPixels().empty()) {
        return;
    }
    SkCanvas canvas(*m_surface->GetBitmap());
    canvas.drawColor(m_backColor);
    DrawContent(canvas);
    if (m_opaque) {
        m_surface->MarkOpaque();
    }
    InvalidateRect();
    InvalidateFlattenedAncestors();
}

void CView::DrawContent(SkCanvas& canvas) {
    canvas.scale(m_scale, m_scale);
    if (m_showImage) {
        DrawStretched(canvas, m_image, {0, 0, m_width, m_height});
    }
    if (m_delegate) {
        m_delegate->OnPaint(canvas);
    }
}
