#include "gui/app/compositor.h"

#include "gui/app/application.h"
#include "gui/app/back_buffer.h"
#include "gui/base/drawing.h"
#include "gui/view/surface.h"

namespace {

// Widens an area of the view by what the view's rotation makes of it.
Rect WithRotation(const CView& view, const Rect& area) {
    if (view.Rotation() == 0 || area.IsEmpty()) {
        return area;
    }
    SkRect mapped = ToSkRect(area);
    MakeRotation(view.Rotation(), view.GetScreenPivot()).mapRect(&mapped);
    const Rect truncated{static_cast<int32_t>(mapped.left()), static_cast<int32_t>(mapped.top()),
                         static_cast<int32_t>(mapped.right()), static_cast<int32_t>(mapped.bottom())};
    return area.Union(truncated.Inflated(1));
}

Rect GetOwnArea(const CView& view) {
    return view.GetScreenRect().Inflated(view.Shadow() ? view.ShadowSize() : 0);
}

Rect GetSubtreeArea(const CView& view) {
    Rect area = GetOwnArea(view);
    if (!view.ClipChildren()) {
        for (const CView& child : view.Children()) {
            if (child.Visible()) {
                area = area.Union(WithRotation(child, GetSubtreeArea(child)));
            }
        }
    }
    return area;
}

} // namespace

CScreenCompositor& CScreenCompositor::GetInstance() {
    static CScreenCompositor& instance = *new CScreenCompositor;
    return instance;
}

CScreenCompositor::CScreenCompositor() {
    CGuiApplication::GetInstance().AddListener(*this, APP_EVENT_PAINT, 0);
    CGuiApplication::GetInstance().AddListener(*this, APP_EVENT_COMPOSE, 1);
}

CScreenCompositor::~CScreenCompositor() = default;

bool CScreenCompositor::Attach(CView& root, CView& cursor, CView& tooltip) {
    m_root = nullptr;
    m_dirtyCount = 0;
    m_screen.reset();
    m_screen = CreateOffscreenSurface(root.Width(), root.Height(), SK_ColorBLACK);
    if (!m_screen) {
        return false;
    }
    m_root = &root;
    m_cursor = &cursor;
    m_tooltip = &tooltip;
    m_screenRect = root.GetScreenRect();
    InvalidateView(root);
    AddDirtyRect(root);
    return true;
}

std::span<const uint32_t> CScreenCompositor::GetScreenPixels() const {
    return m_screen ? m_screen->GetPixels() : std::span<uint32_t>{};
}

void CScreenCompositor::InvalidateView(CView& view) {
    view.MarkDirty();
    CGuiApplication::GetInstance().RequestEvent(APP_EVENT_PAINT);
}

void CScreenCompositor::AddDirtyRect(const CView& view) {
    AddDirtyRect(view, GetOwnArea(view));
}

void CScreenCompositor::AddDirtySubtree(const CView& view) {
    if (view.Visible()) {
        AddDirtyRect(view, GetSubtreeArea(view));
    }
}

void CScreenCompositor::AddDirtyRect(const CView& view, const Rect& part) {
    Rect area = WithRotation(view, part);
    const CView* top = &view;
    while (const CView* parent = top->GetParent()) {
        if (!parent->Visible() || area.IsEmpty()) {
            return;
        }
        area = WithRotation(*parent, area);
        if (parent->ClipChildren()) {
            area = area.Intersection(parent->GetScreenRect());
        }
        top = parent;
    }
    if (top == m_root && area.Intersects(m_screenRect)) {
        MergeDirtyRect(area.Intersection(m_screenRect));
        CGuiApplication::GetInstance().RequestEvent(APP_EVENT_COMPOSE);
    }
}

void CScreenCompositor::MergeDirtyRect(Rect area) {
    // Each merge grows the area, which may then reach rectangles that have been passed already.
    for (size_t index = 0; index < m_dirtyCount;) {
        if (m_dirtyRects[index].Contains(area)) {
            return;
        }
        if (m_dirtyRects[index].Intersects(area)) {
            area = area.Union(m_dirtyRects[index]);
            m_dirtyRects[index] = m_dirtyRects[--m_dirtyCount];
            index = 0;
        } else {
            ++index;
        }
    }
    if (m_dirtyCount == MAX_DIRTY_RECTS) {
        m_dirtyCount = 0;
        area = m_screenRect;
    }
    m_dirtyRects[m_dirtyCount++] = area;
}

void CScreenCompositor::OnAppEvent(AppEvent event, uint32_t) {
    if (m_root && event == APP_EVENT_PAINT) {
        m_root->Paint();
    } else if (m_root && event == APP_EVENT_COMPOSE) {
        ComposeScreen();
    }
}

void CScreenCompositor::ComposeScreen() {
    // A paint leaves out what lies behind an opaque view. Whether a view hides the others is known only once it has
    // been painted, and it may have moved, faded or gone since: what has come into sight is painted now, before it is
    // composed. Only views that are dirty and shown are rendered, so this costs no more than a walk of the tree.
    m_root->Paint();
    if (m_root->BlursBackdrop()) {
        MergeDirtyRect(m_screenRect);
    }
    const std::span<const Rect> areas(m_dirtyRects.data(), m_dirtyCount);
    m_root->Compose(*m_screen, areas);
    CBackBuffer::GetInstance().BlitRects(areas, m_screen->GetPixels().data());
    m_dirtyCount = 0;
}
