#pragma once

#include "gui/base/ref.h"
#include "gui/view/messages.h"

#include <string_view>

class CView;
class CWidget;
class SkCanvas;

struct MouseEvent {
    // Relative to the view that the router addressed; not adjusted as the event climbs to the parents.
    int32_t x = 0;
    int32_t y = 0;
    // The view under the pointer, or null. In a leave event, the view that is being left.
    CView* hitView = nullptr;
    // In a click: the second of a double click. A view whose first click already did all it does ignores it.
    bool endsDoubleClick = false;
};

// Names a class, so that a widget can recognise its relatives without run-time type information.
using CLASS_TAG = std::u16string_view;

// The behaviour of one view: the view owns geometry, children and pixels, owns its delegate, and forwards events to it.
// Make objects with `CreateObject` (view.h). A destructor must not touch any view; `OnRemoved` may.
class CUIObject : public RefCounted {
public:
    CView& GetView() const { return *m_view; }

    // Null for an object that is not a widget.
    virtual CWidget* AsWidget() { return nullptr; }

    bool IsA(CLASS_TAG tag) const { return !m_classTag.empty() && m_classTag == tag; }
    CLASS_TAG GetClassTag() const { return m_classTag; }
    void SetClassTag(CLASS_TAG tag) { m_classTag = tag; }

    // This object as a `T` if it carries the tag `T::TAG`, else null.
    template <typename T>
    T* As() {
        return IsA(T::TAG) ? static_cast<T*>(this) : nullptr;
    }

    // Draws into the view's cache, over its back colour and image. The origin is the view's top left corner.
    virtual void OnPaint(SkCanvas&) {}

    // These pass the event on to the parent view.
    virtual void OnMouseDown(const MouseEvent& event);
    virtual void OnMouseUp(const MouseEvent& event);
    virtual void OnClickOutside(const MouseEvent& event);
    virtual void OnClick(const MouseEvent& event);
    virtual void OnMiddleDown(const MouseEvent& event);
    virtual void OnMouseEnter(const MouseEvent& event); // comes with every move over the view
    virtual void OnMouseLeave(const MouseEvent& event);

    virtual void OnMouseDrag(const MouseEvent&) {}

    // Takes one of the engine's key actions; false lets the ancestors have it.
    virtual bool HandleKey(uint32_t /*action*/) { return false; }
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}

    // Called by the view's setters, whether or not the value changed.
    virtual void OnXChanged() {}
    virtual void OnYChanged() {}
    virtual void OnWidthChanged() {}
    virtual void OnHeightChanged() {}

    virtual void OnTimer(uint32_t /*timerId*/) {}
    virtual void OnMessage(GuiMessage) {}

    // The view's hot mark has changed.
    virtual void StoreHotFlag() {}

    // The view is being taken out of the tree for good, alone or with an ancestor. The subtree is still whole, so this
    // is the place to give back anything shared. It must not add or remove views.
    virtual void OnRemoved() {}

protected:
    // Makes a view under `parent` and becomes its delegate.
    explicit CUIObject(CView& parent);

private:
    friend class CView;

    CView* m_view = nullptr;
    CLASS_TAG m_classTag;
};
