/*
 * Stacks the items of a pane along one axis, lets the user drag them, and turns their positions
 * into a new child order on release. The properties set up the helper, which places the items and
 * measures the line; the pane is then fitted to that extent, after each layout and each change of
 * size. A release runs in a fixed order: drop, read the order, reorder the children, lay out,
 * report. Keys move the focus along the same line, and what finds no target there goes up to the
 * parent.
 */
#include "gui/containers/reorder_list.h"

#include "core/text/key_map.h"
#include "gui/app/application.h"
#include "platform/bytes.h"

void CReorderListHelper::Configure(Axis axis, int32_t start, int32_t spacing) {
    m_axis = axis;
    m_start = start;
    m_spacing = spacing;
}

// Hidden items take no room. With start 4 and spacing 2, visible items of lengths 10 and 20 stand
// at 4 and 16, the line ends at 36 and the extent is 40. With no visible item the extent is 0,
// without the two margins.
void CReorderListHelper::PlaceItems(CView& view) {
    int32_t position = m_start;
    int32_t end = m_start;
    for (CView& item : view.Children()) {
        if (item.Visible()) {
            m_axis.SetPosition(item, position);
            end = position + m_axis.Length(item);
            position = end + m_spacing;
        }
    }
    m_extent = end == m_start ? 0 : end + m_start;
}

Point CReorderListHelper::Constrain(const CView& view, const CView& item, Point home) const {
    const int32_t scroll = m_axis.Position(view);
    const int32_t lowest = scroll + m_start;
    // For a pane at zero or scrolled to a negative position, the first two terms cancel out. A
    // pane of length 40 with start 4 and an item of length 10 then gives 26.
    const int32_t highest = std::abs(scroll) + scroll + m_axis.Length(view) - m_start - m_axis.Length(item);
    // The lower limit is applied last, so it wins if the two limits cross. Across the line the
    // item keeps the coordinate of its slot.
    const int32_t position = std::max(std::min(m_axis.Position(item), highest), lowest);
    return m_axis.vertical ? Point{home.x, position} : Point{position, home.y};
}

CReorderList::CReorderList(CView& parent)
    : CScrollingWidget(parent, DragAxis::Both), m_helper(m_pane.CreateLayout<CReorderListHelper>()) {
    m_pane.AddListener(VIEW_EVENT_LAID_OUT, [this] { FitPane(); });
}

bool CReorderList::HasOrientation() const {
    const int32_t orientation = GetContainerParameters().orientation;
    return orientation == ORIENTATION_VERTICAL || orientation == ORIENTATION_HORIZONTAL;
}

void CReorderList::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    if (HasOrientation()) {
        const ContainerParameters& parameters = GetContainerParameters();
        const Axis axis = GetAxis();
        m_helper.Configure(axis, axis.Scale(parameters.listStart), axis.Scale(parameters.listSpacing));
        for (CView* view : {&GetInnerView(), &m_scrollBar.GetView(), &m_pane}) {
            axis.Across().SetLength(*view, axis.Across().Length(GetView()) + parameters.extraLength);
        }
    }
    // Needs the values from Configure, and FitPane in turn needs the extent that this layout
    // measures.
    m_pane.RunLayout();
    FitPane();
}

// Along the line, the pane is as long as its items and the scroll bar as long as the viewport.
void CReorderList::FitPane() {
    if (!HasOrientation()) {
        return;
    }
    const Axis axis = GetAxis();
    // Both lengths are written only when they differ, so repeated calls from layouts and size
    // changes settle at once.
    if (axis.Length(m_pane) != m_helper.GetExtent()) {
        axis.SetLength(m_pane, m_helper.GetExtent());
    }
    if (axis.Length(m_scrollBar.GetView()) != axis.Length(GetInnerView())) {
        axis.SetLength(m_scrollBar.GetView(), axis.Length(GetInnerView()));
    }
}

void CReorderList::OnWidthChanged() {
    // Calls CWidget directly and passes over CScrollingWidget, whose version can stretch the pane
    // to the viewport and so undo the extent of a horizontal list.
    CWidget::OnWidthChanged();
    FitPane();
}

void CReorderList::OnHeightChanged() {
    CWidget::OnHeightChanged();
    FitPane();
}

void CReorderList::ResetScroll() {
    m_pane.RunLayout();
    m_pane.SetPosition(0, 0);
}

void CReorderList::SetValue(TypedValue value) {
    CWidget::SetValue(std::move(value));
    ByteReader ids(GetValue().Bytes());
    for (CView& item : m_pane.Children()) {
        // Hidden items use up an identifier too. Four bytes for three items set the first two, and
        // the third keeps its id; surplus bytes are ignored.
        if (ids.Remaining() >= sizeof(uint16_t)) {
            item.SetId(ids.U16());
        }
    }
}

void CReorderList::OnMouseUp(const MouseEvent&) {
    // Must come first: the order is read from positions, and a layout places nothing while an item
    // is still being dragged.
    m_helper.Drop();
    const std::vector<CView*> order = m_helper.ComputeOrder(m_pane);
    if (order.empty()) {
        return;
    }
    // PlaceItems goes through the children in their order, so they are sorted before the layout.
    m_pane.ReorderChildren(order);
    m_pane.RunLayout();
    FocusReorder(order);

    std::array<uint16_t, MAX_REPORTED_ITEMS> ids{};
    // Of 12 visible items, the first 10 are reported, in 20 bytes.
    const size_t count = std::min(order.size(), ids.size());
    std::transform(order.begin(), order.begin() + static_cast<ptrdiff_t>(count), ids.begin(),
                   [](const CView* item) { return static_cast<uint16_t>(item->Id()); });
    if (HasOwner()) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(ids.data());
        InvokeCallback(WIDGET_EVENT_CLICK, TypedValue::FromBytes({bytes, count * sizeof(uint16_t)}));
    }
}

bool CReorderList::HandleKey(uint32_t action) {
    const int32_t endMargin = ScaleX(GetContainerParameters().listSpacing);
    switch (action) {
    case ACTION_LEFT:
    case ACTION_UP:
        MoveFocus(Direction::Backward);
        return true;
    case ACTION_RIGHT:
    case ACTION_DOWN:
        MoveFocus(Direction::Forward);
        return true;
    case ACTION_HOME:
        return FocusEndOfOrder(Direction::Backward, GetAxis(), endMargin);
    case ACTION_END:
        return FocusEndOfOrder(Direction::Forward, GetAxis(), endMargin);
    default:
        return false;
    }
}

void CReorderList::MoveFocus(Direction direction) {
    CView* target = FindFocusNeighbor(GetView(), m_pane, direction);
    if (!target) {
        // At either end the key goes up as Up or Down, even from a horizontal list.
        GetView().PostMessageUp(direction == Direction::Forward ? GUI_MSG_KEY_DOWN : GUI_MSG_KEY_UP);
        return;
    }
    Reveal(*target, GetAxis(), EdgeOf(direction), GetAxis().Scale(GetContainerParameters().listSpacing));
    CGuiApplication::GetInstance().SetFocus(target);
}

void CReorderList::OnMessage(GuiMessage message) {
    const uint32_t action = KeyActionOf(message);
    // A vertical list takes the keys that are not sideways, and a horizontal one takes Left and
    // Right. Home, for example, is handled here in a vertical list but goes up from a horizontal
    // one.
    const bool sideways = action == ACTION_LEFT || action == ACTION_RIGHT;
    if (message == GUI_MSG_CHILD_FOCUS_IN) {
        AdoptChildFocus(GetView());
        GetView().UpdateHotTrack();
    } else if (action != ACTION_NONE && action != ACTION_NEXT_FIELD && sideways != GetAxis().vertical) {
        HandleKey(action);
    } else if (message != GUI_MSG_CHILD_FOCUS_OUT) {
        GetView().PostMessageUp(message);
    }
}
