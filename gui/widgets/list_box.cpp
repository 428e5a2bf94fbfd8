#include "gui/widgets/list_box.h"

#include "core/text/key_map.h"
#include "gui/containers/linear_layout.h"
#include "gui/front_end.h"
#include "gui/widgets/look_widget.h"
#include "gui/widgets/option_text.h"
#include "gui/widgets/widget_defaults.h"
#include "gui/widgets/widget_properties.h"

namespace {

constexpr int32_t ROW_TEXT_X = 10;
constexpr int32_t PANE_X = 1;
constexpr int32_t PANE_WIDTH_REDUCTION = 4;
constexpr int32_t EXTRA_HEIGHT = 8;

// Both runs of colour codes go through the looks in this order, with the text colour before the back colour.
constexpr Look COLOR_CODE_LOOKS[] = {Look::Normal, Look::Focused, Look::Hover, Look::HoverFocused};

Look LookOfColorCode(PropertyCode offset) {
    return COLOR_CODE_LOOKS[offset / 2];
}

Color& ColorOfCode(LookStyle& style, PropertyCode offset) {
    return offset % 2 == 0 ? style.textColor : style.backColor;
}

Color FirstSet(Color preferred, Color fallback) {
    return preferred != 0 ? preferred : fallback;
}

} // namespace

CListBox::CListBox(CView& parent) : CScrollingWidget(parent, DragAxis::Vertical) {
    Frame().fillColor = WIDGET_BLACK;
    Frame().borderColor = WIDGET_WHITE;
    ShowWholeFrame(GetView());
    m_pane.SetAutoSizeEnabled(true);
    m_pane.SetAutoHeight(true);
    m_pane.CreateLayout<CLinearLayout>();
}

void CListBox::ApplyProperties(PropertyList properties) {
    CWidget::ApplyProperties(properties);
    for (const PROPERTY_LIST_ENTRY& property : properties) {
        ApplyListProperty(property);
    }
}

void CListBox::ApplyListProperty(const PROPERTY_LIST_ENTRY& property) {
    const auto& [code, value] = property;
    if (code == PROP_LIST_AUTO_HEIGHT) {
        // The rows still decide how far the list scrolls; only the box keeps its size.
        m_fitToRows = value.AsBool();
    } else if (code == PROP_LIST_CANCEL_ON_CLICK_OUTSIDE) {
        m_cancelOnClickOutside = value.AsBool();
    } else if (code >= PROP_LIST_TEXT_COLOR && code <= PROP_LIST_BACK_COLOR_HOVER) {
        const PropertyCode offset = code - PROP_LIST_TEXT_COLOR;
        ColorOfCode(Style(LookOfColorCode(offset)), offset) = value.AsColor();
    } else if (code >= PROP_LIST_ROW_TEXT_COLOR && code <= PROP_LIST_ROW_BACK_COLOR_HOVER_FOCUSED) {
        const PropertyCode offset = code - PROP_LIST_ROW_TEXT_COLOR;
        ColorOfCode(m_rowColorOverrides[static_cast<size_t>(LookOfColorCode(offset))], offset) = value.AsColor();
    }
}

void CListBox::SetData(TypedData data) {
    CWidget::SetData(std::move(data));
    const auto* list = std::get_if<OptionList>(&GetData());
    if (!list) {
        return;
    }
    const bool firstFill = m_rows.empty();
    m_hasMarker = ParseOptionMarker(*list).has_value();
    ProvideRows(list->options.size() - (m_hasMarker ? 1 : 0));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        FillRow(*m_rows[i], list->options[i].value_or(u""));
    }
    FitHeightToRows(firstFill);

    if (m_hotIndex >= m_rows.size()) {
        m_hotIndex = 0;
    }
    if (IsFocused()) {
        MoveHighlight(m_hotIndex);
    }
    MarkChosenRow();
}

// Rows that are in the pane already are used again, and those left over are hidden.
void CListBox::ProvideRows(size_t count) {
    m_rows.clear();
    for (CView& child : m_pane.Children()) {
        auto* row = child.GetDelegate() ? child.GetDelegate()->As<CListRowLabel>() : nullptr;
        if (!row) {
            continue;
        }
        const bool needed = m_rows.size() < count;
        if (needed) {
            m_rows.push_back(row);
        } else if (row->IsFocused()) {
            row->OnKillFocus();
        }
        if (child.Visible() != needed) {
            child.SetVisible(needed);
        }
    }
    while (m_rows.size() < count) {
        m_rows.push_back(&CreateRow(m_rows.size()));
    }
}

CListRowLabel& CListBox::CreateRow(size_t index) {
    auto& row = CreateObject<CListRowLabel>(m_pane, m_scrollBar.GetView().Width());
    ApplyFontTo(row.GetTextElement());
    row.SetActivationHandler([this, index] { OnRowActivated(index); });
    return row;
}

void CListBox::StyleRow(CListRowLabel& row) const {
    for (const Look look : COLOR_CODE_LOOKS) {
        const LookStyle& overrides = m_rowColorOverrides[static_cast<size_t>(look)];
        row.Style(look).textColor = FirstSet(overrides.textColor, Style(look).textColor);
        row.Style(look).backColor = FirstSet(overrides.backColor, Style(look).backColor);
    }
    row.Style(Look::Disabled).textColor = Style(Look::Disabled).textColor;
}

void CListBox::FillRow(CListRowLabel& row, std::u16string_view text) const {
    // Rows that a layout placed in the pane keep their own colours.
    if (row.HasActivationHandler()) {
        StyleRow(row);
    }
    if (const auto escape = ParseColourEscape(text)) {
        text = escape->text;
        if (!text.empty()) {
            row.Style(Look::Normal).textColor = escape->textColor;
            row.Style(Look::Normal).backColor = escape->backColor;
        }
    }

    CView& textView = row.GetTextView();
    textView.SetAutoHeight(true);
    textView.SetX(ROW_TEXT_X);
    textView.SetWidth(m_scrollBar.GetView().Width() - ROW_TEXT_X);
    row.SetDisplayStyle(DISPLAY_STYLE_STRING);
    // An empty label would collapse, and the highlight would vanish in it.
    row.SetValue(TypedValue::FromText(text.empty() ? u" " : text));
    row.UpdateLook();
}

void CListBox::FitHeightToRows(bool firstFill) {
    int32_t rowsHeight = 0;
    for (size_t i = 0; i < std::min(m_rows.size(), MAX_ROWS_SHOWN); ++i) {
        rowsHeight += m_rows[i]->GetTextView().Height();
    }
    if (m_fitToRows && rowsHeight > 0) {
        GetView().SetHeight(rowsHeight + EXTRA_HEIGHT + 2 * GetInnerInset().y);
    } else if (!m_fitToRows && firstFill && !m_rows.empty()) {
        GetView().SetHeight(GetInnerView().Height() + EXTRA_HEIGHT);
    }
}

void CListBox::SetValue(TypedValue value) {
    CWidget::SetValue(std::move(value));
    if (GetDisplayStyle() == DISPLAY_STYLE_OPTION && GetValue().HasValue()) {
        m_chosenIndex = GetValue().As<uint16_t>();
    }
    MarkChosenRow();
    if (m_chosenIndex >= m_rows.size()) {
        return;
    }
    if (IsFocused()) {
        MoveHighlight(m_chosenIndex);
    } else {
        m_rows[m_hotIndex]->OnKillFocus();
        m_hotIndex = m_chosenIndex;
    }
}

void CListBox::MoveHighlight(size_t index) {
    if (index < m_rows.size()) {
        if (m_rows[m_hotIndex]->IsFocused()) {
            m_rows[m_hotIndex]->OnKillFocus();
        }
        m_hotIndex = index;
        m_rows[m_hotIndex]->OnSetFocus();
    }
}

void CListBox::MarkChosenRow() {
    const bool marks =
        GetSelectedTextColor() != 0 && GetDisplayStyle() == DISPLAY_STYLE_OPTION && GetValue().HasValue();
    for (size_t index = 0; index < m_rows.size(); ++index) {
        m_rows[index]->SetChosenMark(marks && index == m_chosenIndex ? GetSelectedTextColor() : 0);
    }
}

void CListBox::ShowChosenRow() {
    if (m_chosenIndex >= m_rows.size()) {
        return;
    }
    const CListRowLabel& row = *m_rows[m_chosenIndex];
    if (row.Style(Look::Focused).textColor != 0 || row.Style(Look::Focused).backColor != 0) {
        MoveHighlight(m_chosenIndex);
    }
    RevealNow(row.GetTextView(), GetScrollMargin());
}

void CListBox::GoToRow(size_t index, Direction direction) {
    MoveHighlight(index);
    Reveal(m_rows[index]->GetTextView(), Y_AXIS, EdgeOf(direction), GetScrollMargin());
}

bool CListBox::HandleKey(uint32_t action) {
    switch (action) {
    case ACTION_NEXT_FIELD:
        return CWidget::HandleKey(action);
    case ACTION_ESCAPE:
        ReportCancel();
        MoveHighlight(m_chosenIndex);
        return true;
    case ACTION_UP:
    case ACTION_DOWN:
    case ACTION_PAGE_UP:
    case ACTION_PAGE_DOWN:
    case ACTION_HOME:
    case ACTION_END:
    case ACTION_SELECT:
    case ACTION_INCREASE:
    case ACTION_DECREASE:
        if (!m_rows.empty()) {
            Navigate(action);
        }
        return true;
    default:
        return false;
    }
}

void CListBox::Navigate(uint32_t action) {
    const size_t lastRow = m_rows.size() - 1;
    switch (action) {
    case ACTION_UP:
        return GoToRow(m_hotIndex > 0 ? m_hotIndex - 1 : 0, Direction::Backward);
    case ACTION_DOWN:
        return GoToRow(std::min(m_hotIndex + 1, lastRow), Direction::Forward);
    case ACTION_HOME:
        return GoToRow(0, Direction::Backward);
    case ACTION_END:
        return GoToRow(lastRow, Direction::Forward);
    case ACTION_PAGE_UP:
        return TurnPage(Direction::Backward);
    case ACTION_PAGE_DOWN:
        return TurnPage(Direction::Forward);
    case ACTION_INCREASE:
        return ChooseNeighbor(Direction::Forward);
    case ACTION_DECREASE:
        return ChooseNeighbor(Direction::Backward);
    case ACTION_SELECT:
        return m_rows[m_hotIndex]->Activate();
    }
}

// Goes to the far end of the page that begins with the first row out of sight.
void CListBox::TurnPage(Direction direction) {
    if (m_hasMarker) {
        return;
    }
    const ptrdiff_t step = direction == Direction::Forward ? 1 : -1;
    const ptrdiff_t lastRow = std::ssize(m_rows) - 1;
    const auto rowsShown = static_cast<ptrdiff_t>(std::min(m_rows.size(), MAX_ROWS_SHOWN));
    for (auto row = static_cast<ptrdiff_t>(m_hotIndex); row >= 0 && row <= lastRow; row += step) {
        if (LiesBeyond(m_rows[static_cast<size_t>(row)]->GetTextView(), Y_AXIS, EdgeOf(direction))) {
            GoToRow(static_cast<size_t>(std::clamp<ptrdiff_t>(row + step * (rowsShown - 1), 0, lastRow)), direction);
            return;
        }
    }
}

// The closed list of a drop-down is not focusable, and has to be for just this report.
void CListBox::ChooseNeighbor(Direction direction) {
    m_chosenIndex = (m_hotIndex + (direction == Direction::Forward ? 1 : m_rows.size() - 1)) % m_rows.size();
    MoveHighlight(m_chosenIndex);
    SetFocusable(true);
    m_rows[m_hotIndex]->Activate();
    SetFocusable(false);
}

void CListBox::OnRowActivated(size_t index) {
    if (HasCallback() && GetView().Focusable() && !TakeModalListChoice(static_cast<uint16_t>(index))) {
        InvokeCallback(WIDGET_EVENT_CLICK, TypedValue::From(static_cast<int32_t>(index)));
    }
}

void CListBox::ReportCancel() {
    if (GetView().Focusable()) {
        InvokeCallback(WIDGET_EVENT_CANCEL);
    }
}

// The router calls a click on one of the rows "outside" too, because a row is a view of its own.
void CListBox::OnClickOutside(const MouseEvent& event) {
    if (m_cancelOnClickOutside && !(event.hitView && event.hitView->IsDescendantOf(GetView()))) {
        ReportCancel();
    }
}

void CListBox::OnSetFocus() {
    CWidget::OnSetFocus();
    MoveHighlight(m_hotIndex);
}

void CListBox::OnKillFocus() {
    CWidget::OnKillFocus();
    if (!m_rows.empty()) {
        m_rows[m_hotIndex]->OnKillFocus();
    }
}

void CListBox::OnXChanged() {
    m_scrollBar.GetView().SetX(GetInnerView().X() + PANE_X);
    m_pane.SetX(GetInnerView().X() + PANE_X);
}

void CListBox::OnYChanged() {
    m_pane.SetY(GetInnerView().Y());
    m_scrollBar.GetView().SetY(GetInnerView().Y() + Frame().inset);
}

void CListBox::OnWidthChanged() {
    CWidget::OnWidthChanged();
    const int32_t width = GetInnerView().Width() - PANE_WIDTH_REDUCTION;
    if (!m_pane.AutoWidth()) {
        m_pane.SetWidth(width);
    }
    m_scrollBar.GetView().SetWidth(width);
}

void CListBox::OnHeightChanged() {
    CScrollingWidget::OnHeightChanged();
    m_scrollBar.GetView().SetHeight(GetInnerView().Height() - 2 * Frame().inset);
}
