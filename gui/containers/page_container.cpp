#include "gui/containers/page_container.h"

#include "core/text/key_map.h"
#include "gui/app/application.h"
#include "gui/app/desktop.h"
#include "gui/widgets/refresh_gate.h"

namespace {

constexpr uint32_t TRANSITION_MS = 400;
constexpr int32_t OPAQUE = 255;

bool IsPage(const CView& view) {
    return view.GetDelegate() && view.GetDelegate()->IsA(CPageContainer::TAG);
}

} // namespace

CPageContainer::CPageContainer(CView& parent) : CWidget(parent), m_animation(GetView(), TRANSITION_MS, EaseInCubic) {
    SetClassTag(TAG);
    m_animation.onStep = [this](double progress) { OnTransitionStep(progress); };
    m_animation.onEnd = [this] { OnTransitionEnd(); };
}

void CPageContainer::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    for (const auto& [code, value] : properties) {
        if (code == PROP_PAGE_KEY_MODE) {
            m_keyMode = static_cast<uint32_t>(value.AsInt());
        } else if (code == PROP_PAGE_TIMER) {
            m_timer = StartTimer(value.AsByte());
        } else if (code == PROP_PAGE_CLIP) {
            GetInnerView().SetClipChildren(true);
            GetView().SetClipChildren(true);
        }
    }
}

CTimerHandle CPageContainer::StartTimer(uint32_t periodTicks) {
    return CTimerService::GetInstance().AddCallbackTimer(GetView(), periodTicks, [this] { OnTimer(0); });
}

bool CPageContainer::HandleKey(uint32_t action) {
    bool handled = false;
    switch (action) {
    case ACTION_LEFT:
    case ACTION_UP:
        handled = FocusInOrder(FocusTarget::PreviousEnabled, FocusTarget::LastEnabled);
        break;
    case ACTION_RIGHT:
    case ACTION_DOWN:
    case ACTION_NEXT_FIELD:
        handled = FocusInOrder(FocusTarget::NextEnabled, FocusTarget::FirstEnabled);
        break;
    case ACTION_HOME:
        CGuiApplication::GetInstance().FocusFirst();
        return true;
    case ACTION_END:
        FocusLast();
        return true;
    }
    return handled || InvokeCallback(action);
}

bool CPageContainer::FocusInOrder(FocusTarget target, FocusTarget afterWrap) {
    CView* view = FocusNavigate(target);
    if (!view) {
        view = FocusNavigate(afterWrap);
    }
    CGuiApplication::GetInstance().SetFocus(view);
    return view != nullptr;
}

// A list around the last control gets the key too, so that it scrolls there. A page would only start all over.
void CPageContainer::FocusLast() {
    CView* last = FocusNavigate(FocusTarget::LastEnabled);
    if (!last) {
        return;
    }
    const CViewHold hold(last);
    CGuiApplication::GetInstance().SetFocus(last);
    CView* ancestor = last->GetParent();
    while (ancestor && !IsPage(*ancestor) && !ancestor->HandleKey(ACTION_END)) {
        ancestor = ancestor->GetParent();
    }
}

void CPageContainer::OnMessage(GuiMessage message) {
    CView& view = GetView();
    if (m_keyMode == PAGE_KEYS_PASS_ALL) {
        view.PostMessageUp(message);
        return;
    }
    switch (message) {
    case GUI_MSG_KEY_UP:
    case GUI_MSG_KEY_DOWN:
        OnVerticalKey(message);
        break;
    case GUI_MSG_KEY_LEFT:
        OnArrowKey(message, Direction::Backward);
        break;
    case GUI_MSG_KEY_RIGHT:
        OnArrowKey(message, Direction::Forward);
        break;
    case GUI_MSG_KEY_TAB:
        if (CyclesWithTab()) {
            FocusAlongReadingOrder(Direction::Forward);
        } else {
            view.PostMessageUp(message);
        }
        break;
    case GUI_MSG_CHILD_FOCUS_IN:
        AdoptChildFocus(view);
        if (!CyclesWithTab()) {
            view.UpdateHotTrack();
        }
        break;
    case GUI_MSG_REPAINT:
        view.Invalidate();
        view.PostMessageUp(message);
        break;
    default:
        break;
    }
}

// Tab goes through every control that the page holds, in reading order, and from the last to the first.
void CPageContainer::FocusAlongReadingOrder(Direction direction) {
    CGuiApplication::GetInstance().SetFocus(
        FindInReadingOrder(GetView(), FocusNavigate(FocusTarget::Focused), direction));
}

void CPageContainer::OnVerticalKey(GuiMessage message) {
    const bool down = message == GUI_MSG_KEY_DOWN;
    if (m_keyMode == PAGE_KEYS_WRAP || m_keyMode == PAGE_KEYS_PASS_AT_ENDS) {
        OnArrowKey(message, down ? Direction::Forward : Direction::Backward);
    } else if (m_keyMode == PAGE_KEYS_PASS_VERTICAL || m_keyMode == (down ? PAGE_KEYS_PASS_DOWN : PAGE_KEYS_PASS_UP)) {
        GetView().PostMessageUp(message);
    }
}

void CPageContainer::OnArrowKey(GuiMessage message, Direction direction) {
    CView& view = GetView();
    const bool topLevel = view.FindDelegateAncestor() == &CDesktop::GetInstance().GetContentView();
    // A dialog goes round all its controls in reading order, so a part of it that the arrows would leave at its ends
    // leaves them to the dialog from the start: a group beside it is then entered at its first control.
    if (m_keyMode == PAGE_KEYS_PASS_AT_ENDS && !topLevel && LiesInADialog(view)) {
        view.PostMessageUp(message);
        return;
    }
    const bool endsAreOpen = m_keyMode == PAGE_KEYS_PASS_AT_ENDS || m_keyMode == PAGE_KEYS_STOP_AT_ENDS;
    const bool wrap = !CyclesWithTab() && (topLevel || !endsAreOpen);
    if (!FocusNeighbor(view, view, direction, wrap) && !wrap && m_keyMode != PAGE_KEYS_STOP_AT_ENDS) {
        view.PostMessageUp(message);
    }
}

bool CPageContainer::LiesInADialog(const CView& view) {
    for (const CView* ancestor = view.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        auto* page = ancestor->GetDelegate() ? ancestor->GetDelegate()->As<CPageContainer>() : nullptr;
        if (page && page->GoesRoundAllControls()) {
            return true;
        }
    }
    return false;
}

void CPageContainer::StartTransition(PageTransition transition) {
    StopTransition();
    if (!m_home) {
        m_home = Point{GetView().X(), GetView().Y()};
    }
    m_transition = transition;
    if (transition == PageTransition::FadeOut) {
        GetView().SetVisible(true);
    }
    OnTransitionStep(0.0);
    m_animation.Start();
    gGuiRefreshAllowed = false;
}

void CPageContainer::StopTransition() {
    if (m_animation.IsRunning()) {
        m_animation.Stop();
        OnTransitionEnd();
    }
}

void CPageContainer::OnTransitionStep(double progress) {
    CView& view = GetView();
    if (m_transition == PageTransition::FadeOut) {
        view.SetAlpha(static_cast<uint8_t>((1.0 - progress) * OPAQUE));
    } else {
        view.SetPosition(Interpolate(m_home->x + view.Width(), m_home->x, progress), m_home->y);
    }
}

void CPageContainer::OnTransitionEnd() {
    if (m_transition == PageTransition::FadeOut) {
        GetView().SetAlpha(OPAQUE);
        GetView().SetVisible(false);
    } else {
        GetView().SetPosition(m_home->x, m_home->y);
    }
    gGuiRefreshAllowed = true;
}

void CPageContainer::OnRemoved() {
    CWidget::OnRemoved();
    if (m_animation.IsRunning()) {
        gGuiRefreshAllowed = true;
    }
}
