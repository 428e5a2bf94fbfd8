#pragma once

#include "gui/motion/kinetic_scroller.h"
#include "gui/view/view.h"

// A clipping viewport whose content is dragged and flung. One that scrolls only vertically shows a thumb.
class CScrollBar final : public CUIObject {
public:
    CScrollBar(CView& parent, DragAxis axis);

    // The content must be a child of the scroll bar's view.
    void SetContent(CView& content);
    void UpdateLimits();
    // In the scroll bar's view; empty when there is no thumb.
    Rect GetThumbRect() const;

    void OnPaint(SkCanvas& canvas) override;
    void OnMouseDown(const MouseEvent& event) override;
    void OnMouseUp(const MouseEvent& event) override;
    void OnWidthChanged() override { UpdateLimits(); }
    void OnHeightChanged() override { UpdateLimits(); }
    void OnMessage(GuiMessage message) override;

private:
    void OnViewMoved();
    void OnContentResized();

    DragAxis m_axis;
    CKineticScroller m_scroller;
    CView* m_content = nullptr;
    int32_t m_contentHeight = 0;
    Rect m_paintedThumb;
};
