#include "gui/widget_base/widget.h"

#include "core/text/key_map.h"
#include "gui/app/application.h"
#include "gui/app/mouse_cursor.h"
#include "gui/text/text_element.h"

WeakRef<CView> gFocusedView;

namespace {

constexpr uint32_t SCROLL_DURATION_MS = 100;

constexpr Color DEFAULT_TEXT_COLOR = 0xFF404040;
constexpr Color DEFAULT_BORDER_COLOR = 0xFFFFFFFF;
constexpr Color HIGHLIGHT_BORDER_COLOR = 0xFF1CECFE;
constexpr Color DEFAULT_FILL_COLOR = 0x33FFFFFF;
constexpr Color DISABLED_FILL_COLOR = 0x0CFFFFFF;

constexpr std::pair<uint32_t, GuiMessage> KEY_MESSAGES[] = {
    {ACTION_LEFT, GUI_MSG_KEY_LEFT}, {ACTION_RIGHT, GUI_MSG_KEY_RIGHT},     {ACTION_UP, GUI_MSG_KEY_UP},
    {ACTION_DOWN, GUI_MSG_KEY_DOWN}, {ACTION_PAGE_UP, GUI_MSG_KEY_PAGE_UP}, {ACTION_PAGE_DOWN, GUI_MSG_KEY_PAGE_DOWN},
    {ACTION_HOME, GUI_MSG_KEY_HOME}, {ACTION_END, GUI_MSG_KEY_END},         {ACTION_NEXT_FIELD, GUI_MSG_KEY_TAB},
};

void AssignImage(ImageReference& image, const EFI_GUID& source, uint16_t id) {
    if (id == 0) {
        image.file = source;
    } else {
        image.set = source;
        image.id = id;
    }
}

// How far the content has to move.
Point MeasureScroll(const CView& child, const CView& viewport, int32_t margin, ScrollEdge edge) {
    const Rect from = child.GetScreenRect();
    const Rect to = viewport.GetScreenRect().Inflated(-margin);
    return edge == ScrollEdge::Leading ? Point{to.left - from.left, to.top - from.top}
                                       : Point{to.right - from.right, to.bottom - from.bottom};
}

} // namespace

CWidget::CWidget(CView& parent) : CWidgetBase(parent), m_scrollAnimation(GetView(), SCROLL_DURATION_MS, EaseInCubic) {
    Style(Look::Normal).textColor = DEFAULT_TEXT_COLOR;
    Style(Look::Normal).borderColor = DEFAULT_BORDER_COLOR;
    Style(Look::Normal).fillColor = DEFAULT_FILL_COLOR;
    Style(Look::Disabled).fillColor = DISABLED_FILL_COLOR;
    for (const Look look : {Look::Focused, Look::Hover}) {
        Style(look).borderColor = HIGHLIGHT_BORDER_COLOR;
        Style(look).fillColor = DEFAULT_FILL_COLOR;
    }
    Frame() = {.fillColor = 0, .borderColor = 0, .cornerRadius = 0, .inset = 3};
    SetInnerInsetX(0);
    SetInnerInsetY(0);

    CView& view = GetView();
    view.SetMouseEnabled(true);
    view.SetDrawFill(false);
    view.SetDrawBorder(false);
    m_scrollAnimation.onStep = [this](double progress) { OnAnimationStep(progress); };
}

Look CWidget::GetLook() const {
    if (m_state == WIDGET_STATE_DISABLED) {
        return Look::Disabled;
    }
    if (m_hovered) {
        return m_focused ? Look::HoverFocused : Look::Hover;
    }
    return m_focused ? Look::Focused : Look::Normal;
}

void CWidget::UpdateLook() {
    const auto adopt = [this](Color& current, Color wanted) {
        if (wanted != 0 && wanted != current) {
            current = wanted;
            GetView().Invalidate();
        }
    };
    adopt(Frame().borderColor, Style(GetLook()).borderColor);
    adopt(Frame().fillColor, Style(GetLook()).fillColor);
}

// A control that turns grey or goes away under the pointer hears of no leave, since a disabled control ignores it: it
// stops being hovered here, and is entered afresh once it is enabled again.
void CWidget::SetState(WidgetState state) {
    m_state = state;
    GetView().SetVisible(state != WIDGET_STATE_HIDDEN);
    GetView().SetActive(state == WIDGET_STATE_NORMAL);
    if (state != WIDGET_STATE_NORMAL) {
        m_hovered = false;
        GiveBackArrow();
    }
}

void CWidget::SetImage(const EFI_GUID& source, uint16_t id) {
    AssignImage(Style(Look::Normal).image, source, id);
}

void CWidget::SetFocusedImage(const EFI_GUID& source, uint16_t id) {
    AssignImage(Style(Look::Focused).image, source, id);
}

void CWidget::SetHoverImage(const EFI_GUID& source, uint16_t id) {
    AssignImage(Style(Look::Hover).image, source, id);
}

void CWidget::ApplyFontTo(CTextElement& text) const {
    if (m_font.id) {
        text.SetFontId(*m_font.id);
    }
    if (m_font.size != 0) {
        text.SetFontSize(m_font.size);
    }
}

bool CWidget::HasOwner() const {
    return m_ownerContext != nullptr && reinterpret_cast<uintptr_t>(m_ownerContext) != UINTPTR_MAX;
}

bool CWidget::CanReport() const {
    return HasCallback() && HasOwner() && GetView().Focusable();
}

bool CWidget::InvokeCallback(uint32_t code, TypedValue value) {
    WidgetEvent event{code, std::move(value)};
    return InvokeCallback(event);
}

bool CWidget::InvokeCallback(WidgetEvent& event) {
    if (!m_callback || IsRetired()) {
        return false;
    }
    const CViewHold hold(&GetView());
    const WIDGET_CALLBACK callback = m_callback; // the owner may bind the widget anew meanwhile
    callback(m_ownerContext, event);
    return event.handled;
}

void CWidget::Report(uint32_t code, TypedValue value) {
    if (CanReport()) {
        InvokeCallback(code, std::move(value));
    }
}

void CWidget::RegisterFocus() {
    if (GetView().Focusable()) {
        CGuiApplication::GetInstance().AddFocusView(GetView(), IsEnabled());
    }
}

void CWidget::OnMouseEnter(const MouseEvent&) {
    if (std::exchange(m_hovered, true)) {
        return;
    }
    if (CanReport()) {
        SetCursorShape(CursorShape::Hand);
        m_showsHand = true;
    }
    GetView().PostMessageUp(GUI_MSG_CHILD_MOUSE_ENTER);
}

// The widget may have stopped taking the focus since the pointer came, as a row that folds away does.
void CWidget::OnMouseLeave(const MouseEvent&) {
    m_hovered = false;
    GiveBackArrow();
    GetView().PostMessageUp(GUI_MSG_CHILD_MOUSE_LEAVE);
}

// No leave event will come for a widget that is removed from under the pointer. Its hover may have ended before
// without the pointer leaving, as a button's does when it loses the focus.
void CWidget::OnRemoved() {
    GiveBackArrow();
}

void CWidget::GiveBackArrow() {
    if (std::exchange(m_showsHand, false)) {
        SetCursorShape(CursorShape::Arrow);
    }
}

bool CWidget::HandleKey(uint32_t action) {
    for (const auto& [key, message] : KEY_MESSAGES) {
        if (key == action) {
            GetView().PostMessageUp(message);
            return true;
        }
    }
    return false;
}

void CWidget::OnSetFocus() {
    m_focused = true;
    gFocusedView = &GetView();
    GetView().PostMessageUp(GUI_MSG_CHILD_FOCUS_IN);
}

void CWidget::OnKillFocus() {
    m_focused = false;
    GetView().PostMessageUp(GUI_MSG_CHILD_FOCUS_OUT);
}

void CWidget::OnMessage(GuiMessage message) {
    if (message == GUI_MSG_FOCUS_CHANGED || message == GUI_MSG_CHILD_FOCUS_IN || message == GUI_MSG_CHILD_FOCUS_OUT) {
        GetView().PostMessageUp(message);
    }
}

void CWidget::OnMouseEnterAndLook(const MouseEvent& event) {
    if (IsEnabled() && !m_hovered) {
        CWidget::OnMouseEnter(event);
        UpdateLook();
    }
}

void CWidget::OnMouseLeaveAndLook(const MouseEvent& event) {
    if (IsEnabled()) {
        CWidget::OnMouseLeave(event);
        UpdateLook();
    }
}

void CWidget::OnSetFocusAndLook() {
    CWidget::OnSetFocus();
    UpdateLook();
}

void CWidget::OnKillFocusAndLook() {
    CWidget::OnKillFocus();
    UpdateLook();
}

void CWidget::SetStateAndLook(WidgetState state) {
    CWidget::SetState(state);
    if (state != WIDGET_STATE_HIDDEN) {
        UpdateLook();
    }
}

void CWidget::StoreHotFlagAndLook() {
    CWidget::StoreHotFlag();
    UpdateLook();
}

bool CWidget::HandleKeyWithActivate(uint32_t action) {
    if (action != ACTION_SELECT) {
        return CWidget::HandleKey(action);
    }
    Activate();
    return true;
}

char16_t CWidget::GetKeyChar() {
    return CGuiApplication::GetInstance().GetKeyRecord().UnicodeChar;
}

uint16_t CWidget::GetKeyScanCode() {
    return CGuiApplication::GetInstance().GetKeyRecord().ScanCode;
}

CView* CWidget::FocusNavigate(FocusTarget target) {
    return CGuiApplication::GetInstance().NavigateFocus(target);
}

void CWidget::FocusReorder(std::span<CView* const> views) {
    CGuiApplication::GetInstance().ReorderFocus(views);
}

void CWidget::FocusInsertAfter(CView& anchor, std::span<CView* const> views) {
    CGuiApplication::GetInstance().InsertFocusAfter(anchor, views);
}

void CWidget::FocusRemove(CView& anchor, std::span<CView* const> views) {
    CGuiApplication::GetInstance().RemoveFocusRun(anchor, views);
}

void CWidget::ScrollChildIntoView(CView& content, const CView& child, const CView& viewport, int32_t margin,
                                  ScrollAxis axis, ScrollEdge edge) {
    const Point distance = MeasureScroll(child, viewport, margin, edge);
    m_scrolledView = &content;
    m_scrollStart = {content.X(), content.Y()};
    m_scrollEnd = axis == ScrollAxis::Vertical ? Point{content.X(), content.Y() + distance.y}
                                               : Point{content.X() + distance.x, content.Y()};
    m_scrollAnimation.Start();
}

void CWidget::ScrollChildIntoViewNow(CView& content, const CView& child, const CView& viewport, int32_t margin,
                                     ScrollEdge edge) {
    // A scroll that is still under way must end here too.
    m_scrollEnd.y = content.Y() + MeasureScroll(child, viewport, margin, edge).y;
    content.SetY(m_scrollEnd.y);
}

void CWidget::OnAnimationStep(double progress) {
    if (CView* content = m_scrolledView) {
        content->SetPosition(Interpolate(m_scrollStart.x, m_scrollEnd.x, progress),
                             Interpolate(m_scrollStart.y, m_scrollEnd.y, progress));
    }
}
