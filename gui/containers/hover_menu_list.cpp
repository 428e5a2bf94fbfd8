#include "gui/containers/hover_menu_list.h"

#include "core/text/key_map.h"
#include "gui/app/application.h"
#include "gui/containers/axis.h"
#include "gui/containers/focus_search.h"

namespace {

constexpr uint32_t SLIDE_MS = 700;
constexpr int32_t HOT_CORNER_SIZE = 20;

} // namespace

CHoverMenuList::CHoverMenuList(CView& parent)
    : CWidget(parent), m_pane(CView::Create(GetInnerView())), m_layout(m_pane.CreateLayout<CLinearLayout>()),
      m_animation(GetView(), SLIDE_MS, EaseInCubic) {
    m_pane.SetVisible(false);
    m_animation.onStep = [this](double progress) { OnAnimationStep(progress); };
    m_animation.onEnd = [this] { OnAnimationStop(); };
}

void CHoverMenuList::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    const ContainerParameters& parameters = GetContainerParameters();
    if (parameters.orientation == ORIENTATION_VERTICAL || parameters.orientation == ORIENTATION_HORIZONTAL) {
        const Axis axis{parameters.orientation == ORIENTATION_VERTICAL};
        m_layout.SetVertical(axis.vertical);
        m_layout.SetStart(axis.Scale(parameters.listStart));
        m_layout.SetSpacing(axis.Scale(parameters.listSpacing));
    }
    Style(Look::Normal).image.ShowOn(m_pane);
    m_pane.RunLayout();
}

void CHoverMenuList::OnMouseEnter(const MouseEvent& event) {
    const bool inHotCorner = event.x >= GetView().Width() - HOT_CORNER_SIZE && event.y <= HOT_CORNER_SIZE;
    if (inHotCorner && !m_expanded && !m_animation.IsRunning()) {
        if (!m_home) {
            m_home = Point{GetView().X(), GetView().Y()};
        }
        Slide(true);
    }
}

void CHoverMenuList::OnMouseLeave(const MouseEvent&) {
    // The event may come from a child and count from there, so the pointer itself is asked.
    const bool leftward = CGuiApplication::GetInstance().GetPointerPosition().x < GetView().GetScreenX();
    if (leftward && m_expanded && !m_animation.IsRunning()) {
        Slide(false);
    }
}

void CHoverMenuList::Slide(bool expand) {
    m_expanded = expand;
    m_animation.Start();
    SetChildrenFocusable(expand);
}

void CHoverMenuList::SetChildrenFocusable(bool focusable) {
    for (CView& child : m_pane.Children()) {
        CGuiApplication::GetInstance().AddFocusView(child, focusable);
    }
}

void CHoverMenuList::OnAnimationStep(double progress) {
    const int32_t inside = m_home->x;
    const int32_t outside = inside + GetView().Width();
    const int32_t x = m_expanded ? Interpolate(outside, inside, progress) : Interpolate(inside, outside, progress);
    GetView().SetPosition(x, m_home->y);
    if (!m_pane.Visible()) {
        GetView().SetVisible(true);
        m_pane.SetVisible(true);
    }
}

void CHoverMenuList::OnAnimationStop() {
    GetView().SetPosition(m_home->x, m_home->y);
    if (!m_expanded) {
        GetView().SetVisible(false);
        m_pane.SetVisible(false);
    }
}

bool CHoverMenuList::HandleKey(uint32_t action) {
    if (action != ACTION_UP && action != ACTION_DOWN) {
        return false;
    }
    return FocusNeighbor(GetView(), m_pane, action == ACTION_UP ? Direction::Backward : Direction::Forward, false);
}

void CHoverMenuList::OnMessage(GuiMessage message) {
    if (message == GUI_MSG_KEY_UP || message == GUI_MSG_KEY_DOWN) {
        HandleKey(KeyActionOf(message));
    } else if (message == GUI_MSG_CHILD_FOCUS_IN) {
        AdoptChildFocus(GetView());
    } else {
        GetView().PostMessageUp(message);
    }
}

void CHoverMenuList::OnWidthChanged() {
    CWidget::OnWidthChanged();
    m_pane.SetWidth(GetInnerView().Width());
}

void CHoverMenuList::OnHeightChanged() {
    CWidget::OnHeightChanged();
    m_pane.SetHeight(GetInnerView().Height());
}
