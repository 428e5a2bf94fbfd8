#pragma once

#include "gui/motion/drag_tracker.h"
#include "gui/motion/kinetic_scroller.h"
#include "gui/view/view.h"

// The view's DrawGlow, DrawBorder and DrawFill choose which parts of the frame are painted.
struct FrameStyle {
    Color fillColor = 0x80FFFFFF;
    Color borderColor = 0xFF404040;
    Color glowColor = 0xFF000000;
    int32_t cornerRadius = 5;
    int32_t inset = 10; // from the view's edges; the glow lives in this margin
};

// What a press on the widget starts. With `None` the press goes to the parent view.
enum class DragMode { None, Move, Resize, Kinetic };

// A delegate with a frame, an inner view for its contents, and the means to be dragged.
class CWidgetBase : public CUIObject {
public:
    // Clips its children, and follows the view's size less twice the inner inset.
    CView& GetInnerView() const { return m_innerView; }
    Point GetInnerInset() const { return m_innerInset; }

    // Changing the frame does not repaint by itself.
    FrameStyle& Frame() { return m_frame; }
    const FrameStyle& Frame() const { return m_frame; }

    DragMode GetDragMode() const { return m_dragMode; }
    void SetDragMode(DragMode mode) { m_dragMode = mode; }
    CDragTracker& GetDragTracker() { return m_dragTracker; }
    CResizeTracker& GetResizeTracker() { return m_resizeTracker; }
    CKineticScroller& GetKineticScroller() { return m_kineticScroller; }

    void OnPaint(SkCanvas& canvas) override;
    void OnMouseDown(const MouseEvent& event) override;
    void OnMouseUp(const MouseEvent& event) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    explicit CWidgetBase(CView& parent);

    // Also move the inner view there, make the inset its margin, and size it anew.
    void SetInnerInsetX(int32_t inset);
    void SetInnerInsetY(int32_t inset);

private:
    CView& m_innerView;
    Point m_innerInset;
    FrameStyle m_frame;
    DragMode m_dragMode = DragMode::None;
    CDragTracker m_dragTracker;
    CResizeTracker m_resizeTracker;
    CKineticScroller m_kineticScroller;
};
