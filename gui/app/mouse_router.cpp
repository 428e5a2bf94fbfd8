#include "gui/app/mouse_router.h"

#include "gui/app/application.h"
#include "gui/base/tick_count.h"
#include "gui/view/view.h"

#include <cstdlib>

namespace {

constexpr int32_t CLICK_DISTANCE = 20;
// A second click this soon and this near to the first makes a double click with it.
constexpr uint64_t DOUBLE_CLICK_MS = 500;
constexpr int32_t DOUBLE_CLICK_DISTANCE = 4;

// Without a reference view the position stays in screen pixels.
MouseEvent MakeEvent(int32_t x, int32_t y, const CView* reference, CView* hit) {
    return reference ? MouseEvent{x - reference->GetScreenX(), y - reference->GetScreenY(), hit}
                     : MouseEvent{x, y, hit};
}

} // namespace

CMouseRouter& CMouseRouter::GetInstance() {
    static CMouseRouter& instance = *new CMouseRouter;
    return instance;
}

CMouseRouter::CMouseRouter() {
    CGuiApplication::GetInstance().AddMouseHandler(*this);
    CGuiApplication::GetInstance().AddKeyHandler(m_focusManager);
}

void CMouseRouter::SetRoot(CView* root) {
    m_root = root;
}

void CMouseRouter::OnMove(int32_t x, int32_t y) {
    m_pressPosition.reset();
    const CViewHold hold(HitTest(x, y));
    const WeakRef<CView> hit = hold.GetView();

    LeaveHovered(x, y, hit);
    if (m_captured) {
        m_captured->OnMouseDrag(MakeEvent(x, y, m_captured, hit));
    } else if (hit) {
        m_hovered = hit;
        hit->OnMouseEnter(MakeEvent(x, y, hit, hit));
    }
}

// What lies under a still pointer changes when a list folds, shrinks or scrolls, or a pop-up closes. While a button is
// held the pressed view keeps the pointer, as it does for a move.
void CMouseRouter::OnViewsChanged(int32_t x, int32_t y) {
    // What the click brought up has only now been drawn: a second click that was made while it was drawn came soon
    // enough. Only that first drawing counts; later ones (a hover, a clock) leave the time alone.
    if (m_firstClickAwaitsPaint) {
        m_firstClickAwaitsPaint = false;
        m_firstClickDoneMs = GetTickCountMs();
    }
    const CViewHold hold(HitTest(x, y));
    const WeakRef<CView> hit = hold.GetView();
    if (m_captured || hit.Get() == m_hovered.Get()) {
        return;
    }
    LeaveHovered(x, y, hit);
    if (hit) {
        m_hovered = hit;
        hit->OnMouseEnter(MakeEvent(x, y, hit, hit));
    }
}

void CMouseRouter::LeaveHovered(int32_t x, int32_t y, const CView* hit) {
    if (CView* left = m_hovered; left && left != hit) {
        m_hovered = nullptr;
        left->OnMouseLeave(MakeEvent(x, y, left, left));
    }
}

void CMouseRouter::OnLeftDown(int32_t x, int32_t y) {
    if (CView* hit = HitTest(x, y)) {
        m_captured = hit;
        m_pressPosition = {x, y};
        hit->OnMouseDown(MakeEvent(x, y, hit, hit));
    }
}

void CMouseRouter::OnLeftUp(int32_t x, int32_t y) {
    const bool isClick = IsClick(x, y);
    m_pressPosition.reset();
    if (!m_captured) {
        return;
    }

    // Each handler may remove any of these views. A removed view ignores the events that follow.
    const CViewHold holdHit(HitTest(x, y));
    const CViewHold holdPressed(m_captured);
    const WeakRef<CView> hit = holdHit.GetView();
    CView& pressed = *m_captured;
    m_captured = nullptr;

    CView* focused = m_focusManager.Navigate(FocusTarget::Focused);
    const bool focusIsElsewhere = focused && focused != &pressed;
    if (focusIsElsewhere) {
        focused->OnClickOutside(MakeEvent(x, y, hit, hit));
    }
    pressed.OnMouseUp(MakeEvent(x, y, &pressed, hit));
    if (isClick) {
        if (focusIsElsewhere) {
            m_focusManager.SetFocus(&pressed);
        }
        DeliverClick(pressed, MakeEvent(x, y, &pressed, hit), {x, y});
    }
}

// No view reacts to the right button, but it captures the pointer until the left one is next released.
void CMouseRouter::OnRightDown(int32_t x, int32_t y) {
    if (CView* hit = HitTest(x, y)) {
        m_captured = hit;
    }
}

void CMouseRouter::OnRightUp(int32_t x, int32_t y) {
    OnRightDown(x, y);
}

void CMouseRouter::OnMiddleDown(int32_t x, int32_t y) {
    if (CView* hit = HitTest(x, y)) {
        hit->OnMiddleDown(MakeEvent(x, y, hit, hit));
    }
}

// Asked for ahead of a rebuild, which may remove the hovered view: the weak reference forgets such a view by itself. A
// view that lives on stays hovered, so that it still hears of the pointer leaving it.
void CMouseRouter::ResetHover() {}

CView* CMouseRouter::HitTest(int32_t x, int32_t y) const {
    return m_root ? m_root->HitTest(x, y) : nullptr;
}

// A third click begins the next double click. The time counts from the end of what the click did, and of the paint
// after it, since the second click may have waited for a slow one, such as reading a folder and drawing its list. A
// click that ran a modal loop with clicks of its own leaves those to count.
void CMouseRouter::DeliverClick(CView& pressed, MouseEvent click, Point position) {
    click.endsDoubleClick = EndsDoubleClick(position.x, position.y);
    const uint64_t number = ++m_clickCount;
    pressed.OnClick(click);
    if (m_clickCount == number) {
        m_firstClickPosition = click.endsDoubleClick ? std::nullopt : std::optional(position);
        m_firstClickDoneMs = GetTickCountMs();
        m_firstClickAwaitsPaint = m_firstClickPosition.has_value();
        // The next paint is the one that shows what the click did. A click that changed nothing gets one all the same,
        // so that no later, unrelated paint is taken for it.
        if (m_firstClickAwaitsPaint) {
            CGuiApplication::GetInstance().RequestEvent(APP_EVENT_PAINT);
        }
    }
}

bool CMouseRouter::EndsDoubleClick(int32_t x, int32_t y) const {
    return m_firstClickPosition && GetTickCountMs() - m_firstClickDoneMs <= DOUBLE_CLICK_MS &&
           std::abs(x - m_firstClickPosition->x) <= DOUBLE_CLICK_DISTANCE &&
           std::abs(y - m_firstClickPosition->y) <= DOUBLE_CLICK_DISTANCE;
}

bool CMouseRouter::IsClick(int32_t x, int32_t y) const {
    return m_pressPosition && std::abs(x - m_pressPosition->x) <= CLICK_DISTANCE &&
           std::abs(y - m_pressPosition->y) <= CLICK_DISTANCE;
}
