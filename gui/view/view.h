#pragma once

#include "gui/app/deferred_call.h"
#include "gui/base/geometry.h"
#include "gui/base/ref.h"
#include "gui/view/layout_manager.h"
#include "gui/view/ui_object.h"
#include "platform/uefi/types.h"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class COffscreenSurface;
class SkBitmap;
struct ComposePass;

// What a view tells its listeners. A listener runs when its mask shares a bit with the event, and the last two events
// deliberately overlap the others.
enum ViewEvent : uint32_t {
    VIEW_EVENT_X = 1,
    VIEW_EVENT_Y = 2,
    VIEW_EVENT_WIDTH = 4,
    VIEW_EVENT_HEIGHT = 8,
    VIEW_EVENT_DIRTY = 16,
    VIEW_EVENT_RAISED = 17,
    VIEW_EVENT_LAID_OUT = 18,
};

enum class HitTestMode { AnyView, MouseEnabledOnly };

// Four rows (red, green, blue, alpha) of five factors (red, green, blue, alpha, constant).
using ColorMatrix = std::array<float, 20>;

// A rectangle in the tree of views, with a cache of its own pixels. A parent owns its children, and a view owns its
// delegate, layout manager and listeners, so plain pointers into one's own subtree are always good.
//
// Removing a view retires its whole subtree at once: weak references turn null, and listeners, timers, animations and
// widget callbacks fall silent. The memory goes when the last `CViewHold` does. Every dispatcher holds the view that it
// calls, so a handler may destroy its own page and still return safely.
class CView final : public RefCounted {
public:
    class ChildRange;

    // A plain view, as the last child of `parent`. The parent's layout manager is not told: see `OnChildAdded`.
    static CView& Create(CView& parent);
    static Ref<CView> CreateRoot();

    // The tree. Children run from the back (first) to the front (last).
    CView* GetParent() const { return m_parent; }
    CView* GetFirstChild() const { return m_firstChild; }
    CView* GetLastChild() const { return m_lastChild; }
    CView* GetNextSibling() const { return m_nextSibling; }
    CView* GetPrevSibling() const { return m_prevSibling; }
    ChildRange Children() const;
    bool IsDescendantOf(const CView& ancestor) const;
    CView* FindById(uint32_t id);

    void OnChildAdded(CView& child);
    void RemoveChild(CView& child);
    // Takes this view, which may be a root, out of service.
    void Remove();

    void BringChildToFront(CView& child);
    void SendChildToBack(CView& child);
    void BringToFront();
    void SendToBack();
    // Makes the listed children the first ones, in that order. The others follow; strangers and nulls are skipped.
    void ReorderChildren(std::span<CView* const> order);

    CUIObject* GetDelegate() const { return m_delegate; }
    // The delegate if it is a widget, else null.
    CWidget* GetWidget() const { return m_delegate ? m_delegate->AsWidget() : nullptr; }
    // The nearest view above this one that has a delegate, or null.
    CView* FindDelegateAncestor() const;

    // Geometry. X and Y count from the origin view, which is normally the parent.
    int32_t X() const { return m_position.x; }
    int32_t Y() const { return m_position.y; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    void SetX(int32_t x);
    void SetY(int32_t y);
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    void SetPosition(int32_t x, int32_t y);
    void SetSize(int32_t width, int32_t height);

    int32_t GetScreenX() const { return m_screenPosition.x; }
    int32_t GetScreenY() const { return m_screenPosition.y; }
    Rect GetScreenRect() const { return Rect::FromSize(GetScreenX(), GetScreenY(), m_width, m_height); }
    bool ContainsPoint(int32_t x, int32_t y) const { return GetScreenRect().Contains(x, y); }
    bool IntersectsScreen() const;
    // True for a hidden view too. Such a view gives up the caches of its subtree.
    bool IsOffScreen();
    int32_t CompareX(const CView& other) const { return other.GetScreenX() - GetScreenX(); }
    int32_t CompareY(const CView& other) const { return other.GetScreenY() - GetScreenY(); }

    CView* Origin() const { return m_origin; }
    void SetOrigin(CView* origin);
    // The origin that new children get in place of this view, unless they ignore it.
    CView* ChildOrigin() const { return m_childOrigin; }
    void SetChildOrigin(CView* origin) { m_childOrigin = origin; }
    bool IgnoreChildOrigin() const { return m_ignoreChildOrigin; }
    void SetIgnoreChildOrigin(bool ignore);

    // Alignment in the parent, renewed whenever this view or an ancestor is resized.
    Alignment HAlign() const { return m_hAlign; }
    Alignment VAlign() const { return m_vAlign; }
    void SetHAlign(Alignment alignment);
    void SetVAlign(Alignment alignment);
    int32_t MarginX() const { return m_margin.x; }
    int32_t MarginY() const { return m_margin.y; }
    void SetMarginX(int32_t margin) { m_margin.x = margin; }
    void SetMarginY(int32_t margin) { m_margin.y = margin; }

    // Sizing to the visible children (or to the text, for a text element). The two pads add to the width.
    bool AutoSizeEnabled() const { return m_autoSizeEnabled; }
    bool AutoWidth() const { return m_autoWidth; }
    bool AutoHeight() const { return m_autoHeight; }
    int32_t AutoPadA() const { return m_autoPadA; }
    int32_t AutoPadB() const { return m_autoPadB; }
    void SetAutoSizeEnabled(bool enabled) { m_autoSizeEnabled = enabled; }
    void SetAutoWidth(bool enabled) { m_autoWidth = enabled; }
    void SetAutoHeight(bool enabled) { m_autoHeight = enabled; }
    void SetAutoPadA(int32_t pad) { m_autoPadA = pad; }
    void SetAutoPadB(int32_t pad) { m_autoPadB = pad; }
    // Adds to the height of a view that has any.
    void SetAutoPadBottom(int32_t pad) { m_autoPadBottom = pad; }
    void AutoSize();

    // With KeepInside, a resized view moves back inside its clipping ancestor.
    bool KeepInside() const { return m_keepInside; }
    void SetKeepInside(bool keep) { m_keepInside = keep; }
    void KeepInsideClipAncestor();
    CView* GetClipAncestor() const;

    // Layout.
    CLayoutManager* GetLayout() const { return m_layout.get(); }
    void SetLayout(std::unique_ptr<CLayoutManager> layout);
    template <typename T, typename... Arguments>
    T& CreateLayout(Arguments&&... arguments) {
        SetLayout(std::make_unique<T>(std::forward<Arguments>(arguments)...));
        return static_cast<T&>(*m_layout);
    }
    // Runs the layout manager, if there is one. `RunLayout` also tells the listeners.
    void ApplyLayout();
    void RunLayout();
    // `AutoSize`, then `RunLayout` if asked.
    void Relayout(bool runLayout);
    bool ExcludeFromLayout() const { return m_excludeFromLayout; }
    void SetExcludeFromLayout(bool exclude) { m_excludeFromLayout = exclude; }

    // Appearance.
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    Color BackColor() const { return m_backColor; }
    Color ForeColor() const { return m_foreColor; }
    void SetBackColor(Color color);
    void SetForeColor(Color color);
    uint8_t Alpha() const { return m_alpha; }
    void SetAlpha(uint8_t alpha);
    uint8_t GetEffectiveAlpha() const;
    bool ClipChildren() const { return m_clipChildren; }
    void SetClipChildren(bool clip);
    // Degrees about the pivot.
    int32_t Rotation() const { return m_rotation; }
    int32_t PivotX() const { return m_pivot.x; }
    int32_t PivotY() const { return m_pivot.y; }
    Point GetScreenPivot() const { return {GetScreenX() + m_pivot.x, GetScreenY() + m_pivot.y}; }
    void SetRotation(int32_t degrees);
    void SetPivotX(int32_t x);
    void SetPivotY(int32_t y);
    float Scale() const { return m_scale; }
    void SetScale(float scale);
    // A shadow widens the area that is redrawn with the view.
    bool Shadow() const { return m_shadow; }
    int32_t ShadowSize() const { return m_shadowSize; }
    void SetShadow(bool shadow);
    void SetShadowSize(int32_t size);

    // Read by the widget frame and the text element.
    bool DrawGlow() const { return m_drawGlow; }
    bool DrawBorder() const { return m_drawBorder; }
    bool DrawFill() const { return m_drawFill; }
    int32_t GlowBlurStyle() const { return m_glowBlurStyle; }
    void SetDrawGlow(bool draw);
    void SetDrawBorder(bool draw);
    void SetDrawFill(bool draw);
    void SetGlowBlurStyle(int32_t style) { m_glowBlurStyle = style; }

    // The image is stretched over the view. It belongs to the image cache and may be null.
    const SkBitmap* GetImage() const { return m_image; }
    bool ShowImage() const { return m_showImage; }
    void SetShowImage(bool show);
    // Picture `id` of an image set, or with id 0 the firmware file of that GUID.
    void SetImageResource(const EFI_GUID& source, uint32_t id);
    void SetImagePath(std::string_view path);
    // Premultiplied pixels of the view's present size, cached under a key that no other view uses.
    void SetImagePixels(std::span<const uint32_t> pixels, const EFI_GUID& key);

    // Effects applied while composing.
    bool BlurBackdrop() const { return m_blurBackdrop; }
    bool Flatten() const { return m_flatten; }
    bool UseColorMatrix() const { return m_useColorMatrix; }
    void SetBlurBackdrop(bool blur);
    void SetFlatten(bool flatten);
    void SetUseColorMatrix(bool use) { m_useColorMatrix = use; }
    void SetColorMatrix(const ColorMatrix& matrix);

    // Painting. A view without content draws nothing itself; setting a colour or showing an image gives it content.
    bool HasContent() const { return m_hasContent; }
    bool Opaque() const { return m_opaque; }
    bool PreserveContents() const { return m_preserveContents; }
    void SetHasContent(bool hasContent) { m_hasContent = hasContent; }
    void SetOpaque(bool opaque) { m_opaque = opaque; }
    void SetPreserveContents(bool preserve) { m_preserveContents = preserve; }
    bool IsDirty() const { return m_dirty; }
    // Has the view painted again in the next turn. Only pixels that come out differently reach the display.
    void Invalidate();
    // Has the view's area composed from the caches and copied to the display, changed or not.
    void InvalidateRect();
    void MarkDirty();
    void InvalidateFlattened() { m_flattenedValid = false; }
    void DropCaches();
    const COffscreenSurface* GetSurface() const { return m_surface.get(); }
    // The cache's pixels, for drawing by hand (together with PreserveContents). Empty when there can be none.
    std::span<uint32_t> GetPixels();
    // Renders the dirty views of this subtree into their caches. A view that lies wholly behind an opaque one in front
    // of it gives up its caches instead, as a hidden view does.
    void Paint();
    // For the root: draws the caches of the tree, over black, into these areas of the screen bitmap.
    void Compose(COffscreenSurface& screen, std::span<const Rect> areas);
    // True when a shown view of this subtree blurs its backdrop, which takes a compose of the whole screen.
    bool BlursBackdrop() const;

    // Input.
    uint32_t Id() const { return m_id; }
    void SetId(uint32_t id) { m_id = id; }
    bool MouseEnabled() const { return m_mouseEnabled; }
    void SetMouseEnabled(bool enabled) { m_mouseEnabled = enabled; }
    CView* HitTest(int32_t x, int32_t y, HitTestMode mode = HitTestMode::MouseEnabledOnly);

    // Focus searches accept a view that has a delegate and is visible, focusable and active.
    bool Focusable() const { return m_focusable; }
    bool Active() const { return m_active; }
    void SetFocusable(bool focusable) { m_focusable = focusable; }
    void SetActive(bool active) { m_active = active; }
    // With KeyToNext, keys for this view go to the next one in the focus order.
    bool KeyToNext() const { return m_keyToNext; }
    void SetKeyToNext(bool toNext) { m_keyToNext = toNext; }
    // The view inside this one that last had the focus; searched before the children.
    CView* GetFocusContent() const { return m_focusContent; }
    void SetFocusContent(CView* content) { m_focusContent = content; }
    // Search `start` (which may be null) and the siblings after, or before, it, each with its subtree.
    static CView* FindNextFocusable(CView* start);
    static CView* FindPrevFocusable(CView* start);
    // The same forward search, kept inside `view` and its subtree.
    static CView* FindFocusableIn(CView& view);

    // With HotTrack, `UpdateHotTrack` keeps the hot mark on the deepest focus content.
    bool HotTrack() const { return m_hotTrack; }
    bool Hot() const { return m_hot; }
    CView* HotView() const { return m_hotView; }
    void SetHotTrack(bool track) { m_hotTrack = track; }
    void SetHot(bool hot) { m_hot = hot; }
    void SetHotView(CView* view) { m_hotView = view; }
    void UpdateHotTrack();

    // Listeners run at the end of the loop turn, the most recently added first. `mask` combines `ViewEvent`s.
    CDeferredCall& AddListener(uint32_t mask, std::function<void()> call, OwnChanges ownChanges = OwnChanges::Repost);
    void RemoveListener(CDeferredCall& call);
    void NotifyListeners(uint32_t events);

    // Messages: to the delegate, to every delegate of the subtree, to the nearest delegate above.
    void SendMessage(GuiMessage message);
    void BroadcastMessage(GuiMessage message);
    void PostMessageUp(GuiMessage message);

    // Events for the delegate. Without one, down, up, click-outside, enter and leave go on to the parent.
    void OnMouseDown(const MouseEvent& event);
    void OnMouseUp(const MouseEvent& event);
    void OnClick(const MouseEvent& event);
    void OnClickOutside(const MouseEvent& event);
    void OnMiddleDown(const MouseEvent& event);
    void OnMouseDrag(const MouseEvent& event);
    void OnMouseEnter(const MouseEvent& event);
    void OnMouseLeave(const MouseEvent& event);
    bool HandleKey(uint32_t action);
    void OnSetFocus();
    void OnKillFocus();
    void OnTimer(uint32_t timerId);

private:
    friend class CUIObject;

    struct Listener {
        Ref<CDeferredCall> call;
        uint32_t mask;
    };

    CView();
    ~CView() override;

    void SetDelegate(CUIObject& delegate);
    void AddChild(CView& child);
    void LinkChild(CView& child, CView* before);
    void UnlinkChild(CView& child);
    void RestackChild(CView& child, CView* before);
    void NotifyRemoval();
    void RetireSubtree();

    void MoveTo(Point position, ViewEvent event, void (CUIObject::*notify)());
    void Resize(int32_t& dimension, int32_t size, ViewEvent event, void (CUIObject::*notify)());
    Point ComputeScreenPosition() const;
    void UpdateScreenPosition();
    void UpdateAlignment();

    template <typename T>
    void SetComposeProperty(T& property, T value);
    template <typename T>
    void SetPaintProperty(T& property, T value, bool givesContent);
    void SetImage(const SkBitmap* image);
    void InvalidateSubtreeArea();
    void InvalidateFlattenedAncestors();
    std::unique_ptr<COffscreenSurface> Render();
    void ReplaceCache(std::unique_ptr<COffscreenSurface> surface);
    void RenderOverCache();
    void DrawContent(SkCanvas& canvas);

    void PaintSubtree(const CView*& cover);

    const CView* FindCover(const Rect& area, const Rect& screen) const;
    void ComposeSubtree(ComposePass& pass, Rect area, uint8_t parentAlpha);
    void ComposeContents(ComposePass& pass, const Rect& area, uint8_t alpha);
    void ComposeLayers(ComposePass& pass, const Rect& area, uint8_t alpha);
    void BuildFlattened();

    CView* m_parent = nullptr;
    CView* m_firstChild = nullptr; // each child carries one reference for its place in the list
    CView* m_lastChild = nullptr;
    CView* m_nextSibling = nullptr;
    CView* m_prevSibling = nullptr;
    Ref<CUIObject> m_delegate;
    std::unique_ptr<CLayoutManager> m_layout;
    std::vector<Listener> m_listeners;
    WeakRef<CView> m_origin;
    WeakRef<CView> m_childOrigin;
    WeakRef<CView> m_focusContent;
    WeakRef<CView> m_hotView;

    std::unique_ptr<COffscreenSurface> m_surface;
    std::unique_ptr<COffscreenSurface> m_flattened;
    std::unique_ptr<ColorMatrix> m_colorMatrix;
    const SkBitmap* m_image = nullptr;

    uint32_t m_id = 0;
    Point m_position;
    Point m_screenPosition;
    Point m_pivot;
    Point m_margin;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_rotation = 0;
    int32_t m_shadowSize = 0;
    int32_t m_glowBlurStyle = 0;
    int32_t m_autoPadA = 0;
    int32_t m_autoPadB = 0;
    int32_t m_autoPadBottom = 0;
    float m_scale = 1.0f;
    Color m_backColor = 0;
    Color m_foreColor = 0;
    uint8_t m_alpha = 255;
    Alignment m_hAlign = ALIGN_NONE;
    Alignment m_vAlign = ALIGN_NONE;

    bool m_visible = true;
    bool m_drawBorder = true;
    bool m_drawFill = true;
    bool m_drawGlow = false;
    bool m_showImage = false;
    bool m_hasContent = false;
    bool m_opaque = false;
    bool m_preserveContents = false;
    bool m_clipChildren = false;
    bool m_shadow = false;
    bool m_blurBackdrop = false;
    bool m_flatten = false;
    bool m_useColorMatrix = false;
    bool m_ignoreChildOrigin = false;
    bool m_excludeFromLayout = false;
    bool m_autoSizeEnabled = false;
    bool m_autoWidth = false;
    bool m_autoHeight = false;
    bool m_keepInside = false;
    bool m_mouseEnabled = false;
    bool m_focusable = false;
    bool m_active = false;
    bool m_keyToNext = false;
    bool m_hotTrack = false;
    bool m_hot = false;

    bool m_dirty = false;
    bool m_flattenedValid = false;
    bool m_subtreeHasCaches = false;
    bool m_layingOut = false;
    bool m_layoutAgain = false;
    bool m_autoSizeAgain = false;
};

// `for (CView& child : view.Children())`, back to front. The loop must not remove or reorder children.
class CView::ChildRange {
public:
    struct Iterator {
        CView* view;

        CView& operator*() const { return *view; }
        void operator++() { view = view->GetNextSibling(); }
        bool operator==(const Iterator&) const = default;
    };

    explicit ChildRange(CView* first) : m_first(first) {}
    Iterator begin() const { return {m_first}; }
    Iterator end() const { return {nullptr}; }

private:
    CView* m_first;
};

inline CView::ChildRange CView::Children() const {
    return ChildRange(m_firstChild);
}

// Keeps a view and all its ancestors, and with them their subtrees and delegates, in memory for a scope. The toolkit's
// dispatchers hold their target; code that calls into a widget on its own account, and goes on afterwards, does too.
class CViewHold {
public:
    explicit CViewHold(CView* view);

    CView* GetView() const { return m_views.empty() ? nullptr : m_views.front().Get(); }

private:
    std::vector<Ref<CView>> m_views;
};

// Makes a widget or other delegate, with its view, under `parent`, and tells the parent's layout manager.
template <typename T, typename... Arguments>
T& CreateObject(CView& parent, Arguments&&... arguments) {
    T* object = new T(parent, std::forward<Arguments>(arguments)...); // its view has taken it over
    parent.OnChildAdded(object->GetView());
    return *object;
}
