#pragma once

#include "gui/app/app_listener.h"
#include "gui/view/view.h"

// Turns the view tree into pixels: repaints dirty views into their caches, composes the changed rectangles of the
// screen from those caches, and copies only these rectangles to the display.
class CScreenCompositor final : public CAppListener {
public:
    static CScreenCompositor& GetInstance();

    // Takes over a new view tree. False when there is no memory for the screen bitmap.
    bool Attach(CView& root, CView& cursor, CView& tooltip);

    // Marks the view dirty and asks for a paint.
    void InvalidateView(CView& view);
    // These ask for an area to be composed again: that of a view, of a part of it (in screen pixels, before rotation),
    // or of a view with the descendants that reach beyond it.
    void AddDirtyRect(const CView& view);
    void AddDirtyRect(const CView& view, const Rect& part);
    void AddDirtySubtree(const CView& view);

    void OnAppEvent(AppEvent event, uint32_t parameter) override;

    // Null before the desktop has been opened.
    CView* GetRootView() const { return m_root; }
    CView* GetCursorView() const { return m_cursor; }
    CView* GetTooltipView() const { return m_tooltip; }
    Rect GetScreenRect() const { return m_screenRect; }
    // The screen as last composed, top row first, without padding.
    std::span<const uint32_t> GetScreenPixels() const;

    // Gets the keys while no view has the focus.
    CView* GetDefaultKeyTarget() const { return m_defaultKeyTarget; }
    void SetDefaultKeyTarget(CView* view) { m_defaultKeyTarget = view; }

private:
    static constexpr size_t MAX_DIRTY_RECTS = 40;

    CScreenCompositor();
    ~CScreenCompositor();
    void MergeDirtyRect(Rect area);
    void ComposeScreen();

    WeakRef<CView> m_root;
    WeakRef<CView> m_cursor;
    WeakRef<CView> m_tooltip;
    WeakRef<CView> m_defaultKeyTarget;
    std::unique_ptr<COffscreenSurface> m_screen;
    Rect m_screenRect;
    std::array<Rect, MAX_DIRTY_RECTS> m_dirtyRects{}; // no two of them overlap
    size_t m_dirtyCount = 0;
};
