/*
 * Shows one node of a tree as a row with a label and icons, and stacks its child nodes below the
 * label in the same pane. The node's view therefore grows with its open children, while painting
 * and scrolling go by ROW_HEIGHT. `m_expanded` decides which children are shown and where the
 * focus may go. Keys walk the tree through open children, siblings and ancestors; a node that
 * takes the focus scrolls the enclosing vertical list to its row and then reports to the owner.
 */
#include "gui/containers/tree_node.h"

#include "core/text/key_map.h"
#include "gui/app/application.h"
#include "gui/app/deferred_call.h"
#include "gui/containers/pane_sizing.h"
#include "gui/containers/vertical_list.h"
#include "gui/image/image_cache.h"
#include "gui/widgets/canvas_drawing.h"
#include "gui/widgets/widget_defaults.h"
#include "gui/widgets/widget_properties.h"

#include "SkBitmap.h"
#include "SkCanvas.h"

namespace {

constexpr int32_t ROW_HEIGHT = 23;
constexpr int32_t BUTTON_MARGIN = 5;
constexpr Color FOCUS_HIGHLIGHT = 0x55FFFFFF;
constexpr Color HOVER_HIGHLIGHT = 0x33FFFFFF;

// Counted from the right end of the row: where the button lights up, and where a click still reaches it.
constexpr Rect BUTTON_HOT_AREA = {-14, 7, -4, 22};
// In a row 200 wide, this area starts at x 178 and the one that lights up at x 186.
constexpr Rect BUTTON_CLICK_AREA = {-22, 1, 1, 24};

template <typename T>
T* DelegateAs(const CView& view) {
    return view.GetDelegate() ? view.GetDelegate()->As<T>() : nullptr;
}

template <typename T>
T* FindAncestor(const CView& view) {
    // Starts at the parent, so a node never finds itself, and steps over the plain views that lie
    // between two nodes.
    for (const CView* ancestor = view.GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (T* found = DelegateAs<T>(*ancestor)) {
            return found;
        }
    }
    return nullptr;
}

// The first node that can take the focus, in `view` or the siblings beyond it.
CTreeNodeContainer* FindNode(const CView* view, Direction direction) {
    for (; view; view = direction == Direction::Forward ? view->GetNextSibling() : view->GetPrevSibling()) {
        auto* node = DelegateAs<CTreeNodeContainer>(*view);
        // Steps over the label, which is no node, as well as disabled nodes and those without
        // height. Visibility is not tested, so callers must not start among the children of a
        // closed node.
        if (node && node->IsEnabled() && view->Height() != 0) {
            return node;
        }
    }
    return nullptr;
}

} // namespace

CTreeNodeContainer::CTreeNodeContainer(CView& parent)
    : CWidget(parent), m_pane(CView::Create(GetInnerView())), m_label(CreateObject<CTextElement>(m_pane)),
      m_layout(m_pane.CreateLayout<CTreeLayout>()) {
    SetClassTag(TAG);
    m_layout.AddItem(m_label.GetView()); // stays first when the children are put back in order
    m_label.SetFontSize(ScaleY(WIDGET_FONT_SIZE));
    m_label.SetMultiLine(false);
    m_label.SetWordWrap(false);
    m_label.GetView().SetForeColor(WIDGET_WHITE);
    m_label.GetView().SetAutoWidth(true);
    m_label.GetView().SetHeight(ROW_HEIGHT);
}

void CTreeNodeContainer::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    for (const PROPERTY_LIST_ENTRY& property : properties) {
        ApplyTreeProperty(property);
    }
    ApplyFontTo(m_label);
    ApplyBoxMetrics(m_layout, GetContainerParameters());
    // The label's height and the box metrics enter into the content height, so they are set before
    // this layout.
    m_pane.RunLayout();
    LinkHeightToPane(*this, m_pane);
}

void CTreeNodeContainer::ApplyTreeProperty(const PROPERTY_LIST_ENTRY& property) {
    const PropertyValue& value = property.Value;
    CView& label = m_label.GetView();
    switch (property.Code) {
    case PROP_TEXT_ALIGN:
        label.SetHAlign(value.AsAlignment());
        break;
    case PROP_TEXT_VALIGN:
        label.SetVAlign(value.AsAlignment());
        break;
    case PROP_AUTO_SIZE:
        label.SetAutoSizeEnabled(value.AsBool());
        break;
    case PROP_TEXT_X:
        label.SetX(value.AsInt());
        break;
    case PROP_TREE_EXPANDABLE:
        m_expandable = value.AsBool();
        break;
    case PROP_TREE_ICON_EXPANDED:
        m_expandedIcon = value.AsId();
        break;
    case PROP_TREE_ICON_COLLAPSED:
        m_collapsedIcon = value.AsId();
        break;
    case PROP_TREE_BUTTON_ICON:
        m_buttonIcon = value.AsId();
        break;
    case PROP_TREE_BUTTON_ICON_HOT:
        m_buttonHotIcon = value.AsId();
        break;
    }
}

void CTreeNodeContainer::SetValue(TypedValue value) {
    CWidget::SetValue(std::move(value));
    // A value that yields no text leaves the old label standing.
    if (const auto text = FormatTypedValue(GetValue(), GetDisplayStyle())) {
        m_label.SetText(*text);
    }
}

void CTreeNodeContainer::SetState(WidgetState state) {
    CWidget::SetState(state);
    Collapse();
    const CTreeNodeContainer* parent = FindAncestorTreeNode();
    // An enabled node below a closed parent stays hidden until ShowChildren opens that parent. A
    // node without a tree node above it needs only to be enabled.
    SetShown(IsEnabled() && (!parent || parent->m_expanded));
}

void CTreeNodeContainer::SetShown(bool shown) {
    // The three settings change together, so that a hidden node takes neither the pointer nor room
    // in the layout.
    GetView().SetMouseEnabled(shown);
    GetView().SetExcludeFromLayout(!shown);
    GetView().SetVisible(shown);
}

void CTreeNodeContainer::ShowChildren(bool shown) {
    m_expanded = shown;
    // Goes one level deep: grandchildren keep their own state and disappear with the child that
    // holds them. Disabled nodes are passed over, so opening the parent does not reveal them.
    for (const CView& child : m_pane.Children()) {
        auto* node = DelegateAs<CTreeNodeContainer>(child);
        if (node && node->IsEnabled() && child.Visible() != shown) {
            node->SetShown(shown);
        }
    }
    // The icon at the start of the row depends on `m_expanded`, so the row is repainted even if no
    // child has changed.
    GetView().Invalidate();
}

void CTreeNodeContainer::Activate() {
    Report(WIDGET_EVENT_CLICK, TypedValue::From(uint32_t{0}));
}

void CTreeNodeContainer::OnPaint(SkCanvas& canvas) {
    CWidget::OnPaint(canvas);
    if (IsFocused() || IsHovered()) {
        // The focus colour wins when the node is both focused and hovered. The height is that of
        // the row, or the colour would spread over the open children.
        FillRect(canvas, {0, 0, GetInnerView().Width(), ROW_HEIGHT}, IsFocused() ? FOCUS_HIGHLIGHT : HOVER_HIGHLIGHT);
    }
    // The button shows up under the pointer, and only if both of its icons are set.
    if (IsHovered() && m_buttonIcon != 0 && m_buttonHotIcon != 0) {
        DrawIcon(canvas, m_buttonHot ? m_buttonHotIcon : m_buttonIcon, ALIGN_END);
    }
    if (m_expandable) {
        DrawIcon(canvas, m_expanded ? m_expandedIcon : m_collapsedIcon, ALIGN_START);
    }
}

void CTreeNodeContainer::DrawIcon(SkCanvas& canvas, uint16_t id, Alignment side) const {
    const SkBitmap* icon = id ? CImageCache::GetInstance().GetByResource(Style(Look::Normal).image.set, id) : nullptr;
    if (icon) {
        // In an inner view 200 wide, a 16 by 16 icon at the end stands at x 179 and y 3, from 200
        // - 5 - 16 and 11 - 8. At the start x is 0, inside the indent.
        const int32_t x = side == ALIGN_END ? GetInnerView().Width() - BUTTON_MARGIN - icon->width() : 0;
        const int32_t y = ROW_HEIGHT / 2 - icon->height() / 2;
        canvas.drawBitmap(*icon, SkIntToScalar(x), SkIntToScalar(y));
    }
}

void CTreeNodeContainer::OnClick(const MouseEvent& event) {
    // The indent, up to and including x 20, folds the node. Between it and the button area a click
    // does nothing here.
    if (event.x <= CTreeLayout::INDENT) {
        if (m_expandable) {
            ShowChildren(!m_expanded);
        }
    } else if (BUTTON_CLICK_AREA.Contains(event.x - GetInnerView().Width(), event.y)) {
        Activate();
    }
}

void CTreeNodeContainer::OnMouseEnter(const MouseEvent& event) {
    const bool buttonHot = BUTTON_HOT_AREA.Contains(event.x - GetInnerView().Width(), event.y);
    // Repeated events over the same part of the row are dropped; one gets through when the pointer
    // arrives or crosses the border of the hot area.
    if (IsEnabled() && (buttonHot != m_buttonHot || !IsHovered())) {
        m_buttonHot = buttonHot;
        CWidget::OnMouseEnter(event);
        GetView().Invalidate();
    }
}

void CTreeNodeContainer::OnMouseLeave(const MouseEvent& event) {
    if (IsEnabled()) {
        m_buttonHot = false;
        CWidget::OnMouseLeave(event);
        GetView().Invalidate();
    }
}

CVerticalListContainer* CTreeNodeContainer::FindAncestorVerticalList() const {
    return FindAncestor<CVerticalListContainer>(GetView());
}

CTreeNodeContainer* CTreeNodeContainer::FindAncestorTreeNode() const {
    return FindAncestor<CTreeNodeContainer>(GetView());
}

// The first or last child node, if the children are shown.
CTreeNodeContainer* CTreeNodeContainer::FindOpenChild(Direction direction) const {
    // A node that is not expandable counts as closed, even if a message to expand all has set
    // `m_expanded`.
    if (!m_expandable || !m_expanded) {
        return nullptr;
    }
    return FindNode(direction == Direction::Forward ? m_pane.GetFirstChild() : m_pane.GetLastChild(), direction);
}

CTreeNodeContainer* CTreeNodeContainer::FindPrevTreeNode() const {
    // The node shown just above is the deepest last open child of the previous sibling, or the
    // parent if there is no such sibling. With A open over A1 and A2, and B after A, the way up
    // from B leads to A2 and from A1 to A.
    CTreeNodeContainer* node = FindNode(GetView().GetPrevSibling(), Direction::Backward);
    if (!node) {
        return FindAncestorTreeNode();
    }
    while (CTreeNodeContainer* lastChild = node->FindOpenChild(Direction::Backward)) {
        node = lastChild;
    }
    return node;
}

CTreeNodeContainer* CTreeNodeContainer::FindNextTreeNode() const {
    // An open child comes first, then the next sibling, then the next sibling of each ancestor in
    // turn. In the same tree, A leads to A1 and A2 leads to B; past the last node the result is
    // null.
    CTreeNodeContainer* next = FindOpenChild(Direction::Forward);
    for (const CTreeNodeContainer* node = this; node && !next; node = node->FindAncestorTreeNode()) {
        next = FindNode(node->GetView().GetNextSibling(), Direction::Forward);
    }
    return next;
}

// Returns the node that took the focus, unless there is none or that was the end of it.
CTreeNodeContainer* CTreeNodeContainer::FocusNeighborNode(Direction direction) const {
    // Taking the focus reports to the owner, whose reaction may destroy the node, so a plain
    // pointer could dangle by the time of the return.
    const WeakRef<CTreeNodeContainer> node = direction == Direction::Forward ? FindNextTreeNode() : FindPrevTreeNode();
    if (node) {
        CGuiApplication::GetInstance().SetFocus(&node->GetView());
    }
    return node;
}

bool CTreeNodeContainer::HandleKey(uint32_t action) {
    switch (action) {
    case ACTION_LEFT:
    case ACTION_RIGHT:
        if (!m_expandable) {
            return CWidget::HandleKey(action);
        }
        // Right opens and Left closes. Repeating the key changes nothing more but still counts as
        // handled.
        ShowChildren(action == ACTION_RIGHT);
        return true;
    case ACTION_UP:
    case ACTION_DOWN:
        // At the first or last node the focus stays where it is, and the key is handled all the
        // same.
        FocusNeighborNode(action == ACTION_DOWN ? Direction::Forward : Direction::Backward);
        return true;
    case ACTION_PAGE_UP:
    case ACTION_PAGE_DOWN:
        TurnPage(action == ACTION_PAGE_DOWN ? Direction::Forward : Direction::Backward);
        return true;
    case ACTION_NEXT_FIELD:
        return CWidget::HandleKey(action);
    case ACTION_SELECT:
        Activate();
        return true;
    default:
        return false;
    }
}

// Walks the focus on until the list, following it, has scrolled by a viewport or to its end.
void CTreeNodeContainer::TurnPage(Direction direction) {
    CVerticalListContainer* list = FindAncestorVerticalList();
    if (!list) {
        return;
    }
    const CView& content = *list->GetContentView();
    const int32_t viewport = list->GetInnerView().Height();
    const int32_t startY = content.Y();
    // The distance left to scroll. With content 500 high at y -250 and a viewport of 200, there
    // are 50 left forward and 250 backward, so the page is 50 or 200. If nothing is left, the
    // distance is zero or less and the focus does not move.
    const int32_t room = direction == Direction::Forward ? content.Height() + startY - viewport : -startY;
    const int32_t distance = std::min(room, viewport);

    WeakRef<CTreeNodeContainer> node = this;
    while (node && std::abs(content.Y() - startY) < distance) {
        node = node->FocusNeighborNode(direction);
        // Calls put off during the focus change run now, before the loop tests the position of the
        // content again.
        CDeferredCallList::GetInstance().RunPending();
    }
}

void CTreeNodeContainer::OnSetFocus() {
    CWidget::OnSetFocus();
    // Comes before the report, so the owner hears of the node once its row has been brought into
    // view.
    ScrollTreeNodeIntoView();
    GetView().Invalidate();
    // The owner may tell about the node that the user has reached, as it does for a row.
    Report(WIDGET_EVENT_ROW_FOCUS, TypedValue::From(uint32_t{WIDGET_EVENT_ROW_FOCUS}));
}

void CTreeNodeContainer::OnKillFocus() {
    CWidget::OnKillFocus();
    GetView().Invalidate();
}

// Only the node's own row counts: its view is as tall as all that is open below it.
void CTreeNodeContainer::ScrollTreeNodeIntoView() {
    CVerticalListContainer* list = FindAncestorVerticalList();
    if (!list) {
        return;
    }
    const Rect viewport = list->GetInnerView().GetScreenRect();
    const int32_t top = GetView().GetScreenY();
    // In a viewport from 100 to 300, a row at 290 is wanted at 277 and one at 80 at 100; a row at
    // 150 stays. Screen positions are compared because the node may be nested several levels deep.
    const int32_t wantedTop =
        top + ROW_HEIGHT > viewport.bottom ? viewport.bottom - ROW_HEIGHT : std::max(top, viewport.top);
    if (wantedTop != top) {
        CView& content = *list->GetContentView();
        // Moves the content by the missing distance, here -13 or +20, in a single step.
        content.SetY(content.Y() + wantedTop - top);
    }
}

void CTreeNodeContainer::OnWidthChanged() {
    // Each level is one indent narrower than the view it stands in: inside a view 300 wide the
    // inner view gets 280, and a node in that pane 260.
    GetInnerView().SetWidth(GetView().GetParent()->Width() - CTreeLayout::INDENT);
    m_pane.SetWidth(GetInnerView().Width());
}

void CTreeNodeContainer::OnHeightChanged() {
    UpdatePaneHeight(*this, m_pane, m_layout.GetContentHeight(), m_appliedHeight);
}

void CTreeNodeContainer::OnMessage(GuiMessage message) {
    switch (message) {
    case GUI_MSG_REORDER:
        RestoreSiblingOrder(GetView());
        break;
    case GUI_MSG_KEY_UP:
    case GUI_MSG_KEY_DOWN:
        // Moves on from this node, not from the child that sent the message.
        HandleKey(KeyActionOf(message));
        break;
    case GUI_MSG_FOCUS_CHANGED:
    case GUI_MSG_KEY_TAB:
        GetView().PostMessageUp(message);
        break;
    case GUI_MSG_COLLAPSE_ALL:
    case GUI_MSG_EXPAND_ALL:
        OnFoldAll(message == GUI_MSG_EXPAND_ALL);
        break;
    case GUI_MSG_CHILD_FOCUS_IN:
        AdoptChildFocus(GetView());
        break;
    default:
        break;
    }
}

// The topmost node also takes the tree back to its start.
void CTreeNodeContainer::OnFoldAll(bool expand) {
    CVerticalListContainer* list = FindAncestorVerticalList();
    // Compares with the first usable node directly in the list's content, so a nested node can't
    // match.
    if (list && FindNode(list->GetContentView()->GetFirstChild(), Direction::Forward) == this) {
        GetView().OnSetFocus();
    }
    // Folds this node alone; the nodes below it keep their state unless the message reaches them
    // too.
    ShowChildren(expand);
}
