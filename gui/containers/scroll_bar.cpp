#include "gui/containers/scroll_bar.h"

#include "core/text/key_map.h"
#include "gui/app/application.h"
#include "gui/containers/focus_search.h"
#include "gui/widgets/canvas_drawing.h"
#include "gui/widgets/widget_defaults.h"

namespace {

constexpr int32_t THUMB_OFFSET = 10; // from the right edge
constexpr int32_t THUMB_WIDTH = 3;
constexpr int32_t FALLBACK_THUMB_LENGTH = 10;

} // namespace

CScrollBar::CScrollBar(CView& parent, DragAxis axis) : CUIObject(parent), m_axis(axis), m_scroller(GetView(), axis) {
    GetView().SetClipChildren(true);
    GetView().SetMouseEnabled(true);
    // Every move of the content lays this view out, and that event shares a bit with VIEW_EVENT_Y.
    GetView().AddListener(VIEW_EVENT_Y, [this] { OnViewMoved(); });
}

void CScrollBar::SetContent(CView& content) {
    m_content = &content;
    m_scroller.SetTarget(&content);
    UpdateLimits();
    content.AddListener(VIEW_EVENT_WIDTH | VIEW_EVENT_HEIGHT, [this] { OnContentResized(); });
}

void CScrollBar::UpdateLimits() {
    if (m_content) {
        m_scroller.Limits() = {.minimumX = GetView().Width() - m_content->Width(),
                               .minimumY = GetView().Height() - m_content->Height(),
                               .maximumX = 0,
                               .maximumY = 0};
        OnViewMoved();
    }
}

void CScrollBar::OnContentResized() {
    UpdateLimits();

    // Content that shrinks while scrolled to its end would leave the viewport partly or wholly empty.
    const int32_t lowest = std::min(GetView().Height() - m_content->Height(), 0);
    if (m_content->Height() < m_contentHeight && m_content->Y() < lowest) {
        m_content->SetY(lowest);
    }
    m_contentHeight = m_content->Height();
}

// The view covers the whole viewport, so it gets a cache only once there is a thumb to put into it.
void CScrollBar::OnViewMoved() {
    if (GetThumbRect() != m_paintedThumb) {
        GetView().SetHasContent(true);
        GetView().Invalidate();
    }
}

Rect CScrollBar::GetThumbRect() const {
    const int32_t viewport = GetView().Height();
    if (m_axis != DragAxis::Vertical || !m_content || viewport <= 0 || m_content->Height() <= viewport) {
        return {};
    }
    const int64_t content = m_content->Height();
    auto length = static_cast<int32_t>(viewport - (content - viewport) * viewport / content);
    if (length == 0) {
        length = FALLBACK_THUMB_LENGTH;
    }
    const auto top = static_cast<int32_t>(-int64_t{m_content->Y()} * viewport / content);
    return Rect::FromSize(GetView().Width() - THUMB_OFFSET, std::min(top, viewport - length), THUMB_WIDTH, length);
}

void CScrollBar::OnPaint(SkCanvas& canvas) {
    m_paintedThumb = GetThumbRect();
    FillRect(canvas, m_paintedThumb, WIDGET_WHITE);
}

void CScrollBar::OnMouseDown(const MouseEvent&) {
    // The event counts from whichever row lies over the thumb, so the pointer itself is asked.
    const Point pointer = CGuiApplication::GetInstance().GetPointerPosition();
    const Rect thumb = GetThumbRect().Moved(GetView().GetScreenX() + 1, GetView().GetScreenY() + 1);
    m_scroller.SetThumbMode(thumb.Contains(pointer.x, pointer.y));
    m_scroller.OnPress();
}

void CScrollBar::OnMouseUp(const MouseEvent& event) {
    m_scroller.OnRelease();
    CUIObject::OnMouseUp(event);
}

void CScrollBar::OnMessage(GuiMessage message) {
    const bool concernsFocus =
        message == GUI_MSG_FOCUS_CHANGED || message == GUI_MSG_CHILD_FOCUS_IN || message == GUI_MSG_CHILD_FOCUS_OUT;
    if (concernsFocus || message == GUI_MSG_REORDER || KeyActionOf(message) != ACTION_NONE) {
        GetView().PostMessageUp(message);
    }
}
