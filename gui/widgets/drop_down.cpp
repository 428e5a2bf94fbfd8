#include "gui/widgets/drop_down.h"

#include "core/text/key_map.h"
#include "gui/app/application.h"
#include "gui/widgets/option_text.h"
#include "gui/widgets/refresh_gate.h"
#include "gui/widgets/widget_defaults.h"

namespace {

constexpr int32_t GAP_BELOW = 2; // design units between the widget and its list
constexpr int32_t GAP_ABOVE = 6;
constexpr int32_t MARGINS_AFTER_ARROW = 3;
constexpr int32_t MARGINS_BESIDE_TEXT = 6;

// The visible row beside `row` that the horizontal line at this screen y runs through. The rows of a list stand in one
// column, as wide as each other.
const CView* FindRowAcross(const CView& row, int32_t y) {
    const Rect column = row.GetScreenRect();
    for (const CView& sibling : row.GetParent()->Children()) {
        const Rect rect = sibling.GetScreenRect();
        const bool inColumn = rect.left == column.left && rect.right == column.right;
        if (&sibling != &row && sibling.Visible() && inColumn && rect.top < y && rect.bottom > y) {
            return &sibling;
        }
    }
    return nullptr;
}

} // namespace

CDropDown::CDropDown(CView& parent)
    : CTextWidget(parent), m_arrow(CreateObject<CPushButton>(GetInnerView())),
      m_list(CreateObject<CListBox>(GetView())) {
    GetInnerView().SetClipChildren(false);
    Frame().borderColor = WIDGET_WHITE;
    ShowWholeFrame(GetView());

    KeepTextOnOneLine();
    GetTextElement().SetHorizontalAlign(ALIGN_CENTER);
    GetTextView().SetAutoHeight(true);
    GetTextView().SetWidth(WIDGET_TEXT_WIDTH);
    GetTextView().SetForeColor(WIDGET_DARK_GRAY);

    m_arrow.SetOwnerContext(this);
    m_arrow.SetCallback([this](void*, WidgetEvent& event) { OnArrowEvent(event); });
    m_list.SetOwnerContext(this);
    m_list.SetCallback([this](void*, WidgetEvent& event) { OnListEvent(event); });
    SetListShown(false);
}

void CDropDown::ApplyProperties(PropertyList properties) {
    CTextWidget::ApplyProperties(properties);
    ApplyTextInsets(properties);
    for (const PROPERTY_LIST_ENTRY& property : properties) {
        ApplyPartProperty(property);
    }
    for (const Look look : {Look::Normal, Look::Focused, Look::Hover}) {
        m_arrow.Style(look).image = Style(look).image;
    }
    for (size_t look = 0; look < LOOK_COUNT; ++look) {
        m_savedTextColors[look] = Style(static_cast<Look>(look)).textColor;
    }
    ApplyBackColor(GetTextView(), Style(Look::Normal).backColor);
    PlaceParts();
}

void CDropDown::ApplyPartProperty(const PROPERTY_LIST_ENTRY& property) {
    const PropertyValue& value = property.Value;
    switch (property.Code) {
    case PROP_FONT:
        m_list.SetFontGuid(value.AsGuid());
        break;
    case PROP_FONT_SIZE:
        m_list.SetFontSize(value.AsInt());
        break;
    case PROP_TEXT_COLOR_DISABLED:
        m_list.Style(Look::Disabled).textColor = value.AsColor();
        break;
    case PROP_FOCUSABLE:
        if (value.AsBool()) {
            m_arrow.SetFocusable(true);
            m_list.SetFocusable(true);
        }
        break;
    case PROP_TEXT_VALIGN:
        m_centerText = value.AsAlignment() == ALIGN_CENTER;
        break;
    case PROP_DROP_DOWN_KEEP_INSIDE:
        m_keepListInside = value.AsBool();
        break;
    case PROP_DROP_DOWN_ARROW_WIDTH:
        m_arrow.GetView().SetWidth(value.AsInt());
        break;
    case PROP_DROP_DOWN_ARROW_HEIGHT:
        m_arrow.GetView().SetHeight(value.AsInt());
        break;
    default:
        if (property.Code >= PROP_LIST_TEXT_COLOR) {
            m_list.ApplyListProperty(property);
        }
    }
}

// The list takes its height from its rows.
void CDropDown::PlaceParts() {
    const CView& view = GetView();
    CView& arrow = m_arrow.GetView();
    GetTextView().SetWidth(view.Width() - MARGINS_BESIDE_TEXT * view.MarginX() - arrow.Width());
    if (m_centerText) {
        GetTextView().SetAutoHeight(false);
        GetTextView().SetHeight(view.Height() - 2 * view.MarginY());
        GetTextElement().SetVerticalAlign(ALIGN_CENTER);
    }
    arrow.SetPosition(view.Width() - MARGINS_AFTER_ARROW * view.MarginX() - arrow.Width(),
                      (view.Height() - arrow.Height()) / 2 - view.MarginY());
    m_list.GetView().SetWidth(view.Width());
}

void CDropDown::SetDisplayStyle(DisplayStyle style) {
    CWidget::SetDisplayStyle(style);
    m_list.SetDisplayStyle(style);
}

void CDropDown::SetDataStyle(DataStyle style) {
    CWidget::SetDataStyle(style);
    m_list.SetDataStyle(style);
}

void CDropDown::SetData(TypedData data) {
    m_list.SetData(data);
    CWidget::SetData(std::move(data));
}

void CDropDown::SetValue(TypedValue value) {
    m_list.SetValue(value);
    CWidget::SetValue(std::move(value));

    const auto* list = std::get_if<OptionList>(&GetData());
    const size_t index = GetDisplayStyle() == DISPLAY_STYLE_OPTION ? GetValue().As<uint16_t>() : 0;
    if (!list || index >= list->options.size() || !list->options[index]) {
        return;
    }
    const std::u16string_view text = Decorate(*list, list->title ? *list->title : *list->options[index]);
    if (!text.empty() && text != GetTextElement().GetText()) {
        GetTextElement().SetText(text);
    }
    UpdateLook();
}

// Takes on the colours of the list's marker or of the text's escape, and returns what is to be shown.
std::u16string_view CDropDown::Decorate(const OptionList& list, std::u16string_view text) {
    // Only a list of options carries a marker; another display style shows its third text as it is.
    const auto marker = GetDisplayStyle() == DISPLAY_STYLE_OPTION ? ParseOptionMarker(list) : std::nullopt;
    SetMarkerShown(marker && marker->overrides);
    if (m_markerShown) {
        for (const Look look : {Look::Normal, Look::Focused, Look::Hover}) {
            Style(look).textColor = marker->color;
        }
        return marker->text;
    }

    const auto escape = ParseColourEscape(text);
    if (escape && !escape->text.empty()) {
        Style(Look::Hover).textColor = escape->textColor;
        for (const Look look : {Look::Normal, Look::Focused, Look::HoverFocused}) {
            Style(look).textColor = escape->textColor;
            Style(look).fillColor = escape->backColor;
        }
    }
    return escape ? escape->text : text;
}

// A marker is a plain status text: no frame around it and no arrow.
void CDropDown::SetMarkerShown(bool shown) {
    if (shown == m_markerShown) {
        return;
    }
    m_markerShown = shown;
    for (size_t look = 0; look < LOOK_COUNT; ++look) {
        Style(static_cast<Look>(look)).textColor = m_savedTextColors[look];
    }
    GetView().SetDrawGlow(!shown);
    GetView().SetDrawBorder(!shown);
    m_arrow.SetState(shown ? WIDGET_STATE_HIDDEN : GetState());
}

void CDropDown::SetState(WidgetState state) {
    if (m_open && state != WIDGET_STATE_NORMAL) {
        CloseList();
    }
    SetStateAndLook(state);
    GetView().SetDrawGlow(!m_markerShown);
    GetView().SetDrawBorder(!m_markerShown);
    m_arrow.SetState(m_markerShown ? WIDGET_STATE_HIDDEN : state);
}

// A look counts only if it has a text colour.
void CDropDown::UpdateLook() {
    const auto hasColor = [this](Look look) { return Style(look).textColor != 0; };
    Look look = Look::Normal;
    if (GetState() == WIDGET_STATE_DISABLED && hasColor(Look::Disabled)) {
        look = Look::Disabled;
    } else if (IsHovered() && hasColor(Look::Hover)) {
        look = IsFocused() ? Look::HoverFocused : Look::Hover;
    } else if (IsFocused() && hasColor(Look::Focused)) {
        look = Look::Focused;
    }

    const LookStyle& style = Style(look);
    const bool borrowsHoverColor = look == Look::HoverFocused && !hasColor(look);
    ApplyForeColor(GetTextView(), borrowsHoverColor ? Style(Look::Hover).textColor : style.textColor);
    SetFrameColors(style.borderColor != 0 ? style.borderColor : Frame().borderColor,
                   style.fillColor != 0 ? style.fillColor : Frame().fillColor);
}

void CDropDown::SetListShown(bool shown) {
    CView& list = m_list.GetView();
    list.SetVisible(shown);
    list.SetFocusable(shown);
    list.SetMouseEnabled(shown);
    shown ? list.BringToFront() : list.SendToBack();
}

void CDropDown::OpenList() {
    PlaceList();
    SetListShown(true);
    m_list.ShowChosenRow();

    // The list lies over whatever follows the widget, and over the rows that follow the widget's row.
    if (CView* row = GetView().FindDelegateAncestor()) {
        row->BringToFront();
    }
    GetView().BringToFront();
    m_open = true;
    gGuiRefreshAllowed = false;
}

// Below the widget, or above it where the container around the widget's row would cut it off.
void CDropDown::PlaceList() {
    const CView& view = GetView();
    CView& list = m_list.GetView();
    list.SetHeight(list.Height() - std::exchange(m_listGrowth, 0));
    const CView* row = view.FindDelegateAncestor();
    const CView* bounds = row ? row->FindDelegateAncestor() : nullptr;

    int32_t y = view.Height() + ScaleY(GAP_BELOW);
    if (m_keepListInside && bounds && view.GetScreenY() + y + list.Height() > bounds->GetScreenRect().bottom) {
        // With too little room on either side the list covers the widget, so that all of its rows stay within reach.
        y = std::max(-list.Height() - ScaleY(GAP_ABOVE), bounds->GetScreenY() - view.GetScreenY());
    }
    if (bounds != nullptr && row->GetParent() != nullptr) {
        GrowOverCutRow(*row, *bounds, y);
    }
    list.SetPosition(0, y);
}

// The far end of the list would run through one of the rows around the widget's row, and what shows of that row would
// seem to belong to the list. The list grows to cover that row wholly, where the container leaves room for that; the
// room shows more options, if there are more.
void CDropDown::GrowOverCutRow(const CView& row, const CView& bounds, int32_t& y) {
    CView& list = m_list.GetView();
    const int32_t top = GetView().GetScreenY() + y;
    const bool upwards = y < 0;
    // A view taller than the list is no row of a list.
    const CView* cut = FindRowAcross(row, upwards ? top : top + list.Height());
    if (cut == nullptr || cut->Height() >= list.Height()) {
        return;
    }
    const Rect room = bounds.GetScreenRect();
    const Rect covered = cut->GetScreenRect();
    if (upwards && covered.top >= room.top) {
        m_listGrowth = top - covered.top;
        y -= m_listGrowth;
    } else if (!upwards && covered.bottom <= room.bottom) {
        m_listGrowth = covered.bottom - top - list.Height();
    }
    list.SetHeight(list.Height() + m_listGrowth);
}

void CDropDown::CloseList() {
    m_open = false;
    SetListShown(false);
    m_list.GetView().SetHeight(m_list.GetView().Height() - std::exchange(m_listGrowth, 0));
    RestoreSiblingOrder(GetView());
    GetView().PostMessageUp(GUI_MSG_REPAINT);
    gGuiRefreshAllowed = true;
}

bool CDropDown::HandleKey(uint32_t action) {
    if (m_open && (action == ACTION_LEFT || action == ACTION_RIGHT)) {
        CloseList();
        return true;
    }
    if (m_open || action == ACTION_INCREASE || action == ACTION_DECREASE) {
        return m_list.HandleKey(action);
    }
    if (action == ACTION_SELECT) {
        OpenList();
        return true;
    }
    return CWidget::HandleKey(action);
}

void CDropDown::OnClick(const MouseEvent&) {
    if (IsEnabled()) {
        UpdateLook();
        m_open ? CloseList() : OpenList();
    }
}

void CDropDown::OnClickOutside(const MouseEvent& event) {
    const bool onOwnPart = event.hitView && event.hitView->IsDescendantOf(GetView());
    if (m_open && !onOwnPart) {
        CloseList();
    }
}

void CDropDown::OnKillFocus() {
    CWidget::OnKillFocus();
    if (m_open) {
        CloseList();
    }
    UpdateLook();
}

void CDropDown::OnArrowEvent(const WidgetEvent& event) {
    if (event.code != WIDGET_EVENT_CLICK) {
        return;
    }
    if (m_open) {
        CloseList();
        return;
    }
    CGuiApplication::GetInstance().SetFocus(&GetView());
    if (!GetView().IsRetired()) {
        OpenList();
    }
}

void CDropDown::OnListEvent(const WidgetEvent& event) {
    if (m_open && (event.code == WIDGET_EVENT_CLICK || event.code == WIDGET_EVENT_CANCEL)) {
        CloseList();
    }
    if (event.code == WIDGET_EVENT_CLICK) {
        InvokeCallback(WIDGET_EVENT_CLICK, event.value);
    }
}

void CDropDown::OnRemoved() {
    CWidget::OnRemoved();
    if (m_open) {
        gGuiRefreshAllowed = true;
    }
}
