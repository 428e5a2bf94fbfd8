/*
 * Packs the children of a row into a content view and colours a separate highlight view while a
 * child has the focus or the pointer. Messages from the children drive both the highlight and the
 * moves of the focus; the key mode decides whether Left, Right and Tab stay in the row or go up.
 * `m_childFocused` links the two sources of light, so that the pointer can't disturb the look of
 * the focus.
 */
#include "gui/containers/row_container.h"

#include "gui/containers/pane_sizing.h"
#include "gui/widgets/look_widget.h"
#include "gui/widgets/widget_properties.h"

namespace {

constexpr int32_t HIGHLIGHT_MARGIN = 3; // above and below

} // namespace

CRowContainer::CRowContainer(CView& parent)
    : CWidget(parent), m_highlight(CView::Create(GetInnerView())), m_content(CView::Create(GetInnerView())),
      m_layout(m_content.CreateLayout<CBoxLayout>()) {
    GetInnerView().SetClipChildren(false); // the list of a drop-down reaches beyond its row
}

void CRowContainer::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    // The mode is read before the layout runs, because the layout takes its direction mode from
    // it. A list without this property leaves the earlier mode in force.
    for (const auto& [code, value] : properties) {
        if (code == PROP_ROW_KEY_MODE) {
            m_keyMode = value.AsInt();
        }
    }
    ApplyBoxMetrics(m_layout, GetContainerParameters());
    m_layout.SetDirectionMode(m_keyMode);
    m_content.RunLayout();
    LinkHeightToPane(*this, m_content);
}

void CRowContainer::OnYChanged() {
    const int32_t y = GetInnerView().Y() + HIGHLIGHT_MARGIN;
    if (m_highlight.Y() != y) {
        m_highlight.SetY(y);
    }
}

void CRowContainer::OnWidthChanged() {
    CWidget::OnWidthChanged();
    m_content.SetWidth(GetInnerView().Width());
    m_highlight.SetWidth(GetInnerView().Width());
}

void CRowContainer::OnHeightChanged() {
    UpdatePaneHeight(*this, m_content, m_layout.GetContentHeight(), m_appliedHeight);
    // A row 30 high gets a highlight of 24. Below 6 the height stays at 0 instead of turning
    // negative.
    const int32_t height = std::max(GetInnerView().Height() - 2 * HIGHLIGHT_MARGIN, 0);
    if (m_highlight.Height() != height) {
        m_highlight.SetHeight(height);
    }
}

void CRowContainer::OnMessage(GuiMessage message) {
    switch (message) {
    case GUI_MSG_REORDER:
        RestoreSiblingOrder(GetView());
        break;
    // Ends here, while a message without a case of its own goes up to the parent.
    case GUI_MSG_QUERY_LAYOUT:
        break;
    case GUI_MSG_KEY_LEFT:
        // Left and Right stay in the row in every mode but ROW_KEYS_PASS, whereas Tab stays only
        // in ROW_KEYS_CYCLE.
        MoveFocusOrPassUp(message, m_keyMode != ROW_KEYS_PASS, Direction::Backward);
        break;
    case GUI_MSG_KEY_RIGHT:
        MoveFocusOrPassUp(message, m_keyMode != ROW_KEYS_PASS, Direction::Forward);
        break;
    case GUI_MSG_KEY_TAB:
        MoveFocusOrPassUp(message, m_keyMode == ROW_KEYS_CYCLE, Direction::Forward);
        break;
    case GUI_MSG_CHILD_FOCUS_IN:
        OnChildFocusIn();
        break;
    case GUI_MSG_CHILD_FOCUS_OUT:
        OnChildFocusOut();
        break;
    case GUI_MSG_CHILD_MOUSE_ENTER:
        // While a child has the focus, 0 asks for the focused look again, so the hover colour
        // can't replace it.
        Highlight(m_childFocused ? 0 : Style(Look::Hover).backColor);
        break;
    case GUI_MSG_CHILD_MOUSE_LEAVE:
        if (!m_childFocused) {
            ClearHighlight();
        }
        break;
    default:
        GetView().PostMessageUp(message);
    }
}

void CRowContainer::MoveFocusOrPassUp(GuiMessage message, bool staysInRow, Direction direction) {
    if (staysInRow) {
        FocusNeighbor(GetView(), m_content, direction, true);
    } else {
        GetView().PostMessageUp(message);
    }
}

void CRowContainer::OnChildFocusIn() {
    AdoptChildFocus(GetView());
    InvokeCallback(WIDGET_EVENT_ROW_FOCUS);
    // Set after the callback, so whatever the callback runs still meets the old state.
    // OnChildFocusOut keeps the same order.
    m_childFocused = true;
    Highlight(0);
}

void CRowContainer::OnChildFocusOut() {
    GetView().PostMessageUp(GUI_MSG_CHILD_FOCUS_OUT);
    InvokeCallback(WIDGET_EVENT_ROW_FOCUS, TypedValue::From(uint32_t{WIDGET_EVENT_ROW_FOCUS}));
    m_childFocused = false;
    ClearHighlight();
}

// The focused picture wins over any colour; colour 0 stands for the focused one.
void CRowContainer::Highlight(Color color) {
    const LookStyle& focused = Style(Look::Focused);
    if (!focused.image.ShowOn(GetView())) {
        ApplyBackColor(m_highlight, color != 0 ? color : focused.backColor);
    }
}

void CRowContainer::ClearHighlight() {
    if (Style(Look::Focused).image.IsSet()) {
        GetView().SetShowImage(false);
    }
    // The colour is cleared even if the focused look has a picture, since Highlight falls back to
    // a colour when the picture can't be shown.
    ReplaceBackColor(m_highlight, 0);
}
