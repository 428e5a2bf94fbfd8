#include "gui/widget_base/widget_base.h"

#include "gui/base/drawing.h"

#include "SkCanvas.h"
#include "SkMaskFilter.h"
#include "SkPath.h"

namespace {

constexpr int32_t DEFAULT_INNER_INSET = 30;

// The glow ends this far short of the view's edge.
constexpr int32_t GLOW_CLEARANCE = 2;

void DrawFrameShape(SkCanvas& canvas, const SkRect& rect, int32_t cornerRadius, const SkPaint& paint) {
    if (cornerRadius <= 0) {
        canvas.drawRect(rect, paint);
        return;
    }
    // As a path, because Skia's short cut for blurred round rectangles fills the middle of an outer blur.
    SkPath path;
    path.addRoundRect(rect, static_cast<float>(cornerRadius), static_cast<float>(cornerRadius));
    canvas.drawPath(path, paint);
}

} // namespace

CWidgetBase::CWidgetBase(CView& parent)
    : CUIObject(parent), m_innerView(CView::Create(GetView())), m_innerInset{DEFAULT_INNER_INSET, DEFAULT_INNER_INSET},
      m_kineticScroller(GetView(), DragAxis::Both) {
    m_dragTracker.SetTarget(&GetView());
    m_resizeTracker.SetTarget(&GetView());
    m_kineticScroller.SetTarget(&GetView());
    m_innerView.SetClipChildren(true);
    m_innerView.SetPosition(m_innerInset.x, m_innerInset.y);
    GetView().SetHasContent(true);
}

void CWidgetBase::SetInnerInsetX(int32_t inset) {
    m_innerInset.x = inset;
    GetView().SetAutoPadB(inset);
    m_innerView.SetMarginX(inset);
    m_innerView.SetX(inset);
    // The inner view's width follows the inset as it follows the view's width, whichever of the two comes first.
    OnWidthChanged();
}

void CWidgetBase::SetInnerInsetY(int32_t inset) {
    m_innerInset.y = inset;
    GetView().SetAutoPadBottom(inset);
    m_innerView.SetMarginY(inset);
    m_innerView.SetY(inset);
    OnHeightChanged();
}

void CWidgetBase::OnPaint(SkCanvas& canvas) {
    const CView& view = GetView();
    const Rect bounds = Rect{0, 0, view.Width(), view.Height()}.Inflated(-m_frame.inset);
    if (bounds.IsEmpty()) {
        return;
    }
    SkPaint paint;
    paint.setAntiAlias(true);
    const auto draw = [&](Color color, SkPaint::Style style) {
        paint.setColor(color);
        paint.setStyle(style);
        DrawFrameShape(canvas, ToSkRect(bounds), m_frame.cornerRadius, paint);
    };

    if (view.DrawGlow() && m_frame.inset > GLOW_CLEARANCE) {
        paint.setMaskFilter(MakeBlurFilter(m_frame.inset - GLOW_CLEARANCE, kOuter_SkBlurStyle));
        draw(m_frame.glowColor, SkPaint::kFill_Style);
        paint.setMaskFilter(sk_sp<SkMaskFilter>());
    }
    if (view.DrawBorder()) {
        paint.setStrokeWidth(1.0f);
        draw(m_frame.borderColor, SkPaint::kStroke_Style);
    }
    if (view.DrawFill()) {
        draw(m_frame.fillColor, SkPaint::kFill_Style);
    }
}

void CWidgetBase::OnMouseDown(const MouseEvent& event) {
    switch (m_dragMode) {
    case DragMode::Move:
        GetView().BringToFront();
        m_dragTracker.OnPress();
        break;
    case DragMode::Resize:
        m_resizeTracker.OnPress();
        break;
    case DragMode::Kinetic:
        m_kineticScroller.OnPress();
        break;
    case DragMode::None:
        CUIObject::OnMouseDown(event);
        break;
    }
}

void CWidgetBase::OnMouseUp(const MouseEvent& event) {
    switch (m_dragMode) {
    case DragMode::Move:
        // The container learns of the drop.
        m_dragTracker.OnRelease();
        CUIObject::OnMouseUp(event);
        break;
    case DragMode::Resize:
        m_resizeTracker.OnRelease();
        break;
    case DragMode::Kinetic:
        m_kineticScroller.OnRelease();
        break;
    case DragMode::None:
        CUIObject::OnMouseUp(event);
        break;
    }
}

void CWidgetBase::OnWidthChanged() {
    m_innerView.SetWidth(GetView().Width() - 2 * m_innerInset.x);
}

void CWidgetBase::OnHeightChanged() {
    m_innerView.SetHeight(GetView().Height() - 2 * m_innerInset.y);
}
