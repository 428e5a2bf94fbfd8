#pragma once

#include "gui/containers/scrolling_widget.h"
#include "gui/widgets/list_row.h"

// Shows an `OptionList` as rows, one of them highlighted. Its value is the 16-bit index of the chosen option; given a
// selected text colour, the list marks the chosen row with it wherever the highlight is, also without the focus. While
// its view is focusable it reports WIDGET_EVENT_CLICK with a row's int32_t index, and WIDGET_EVENT_CANCEL.
class CListBox final : public CScrollingWidget {
public:
    static constexpr size_t MAX_ROWS_SHOWN = 10;

    explicit CListBox(CView& parent);

    size_t GetRowCount() const { return m_rows.size(); }
    CListRowLabel& GetRow(size_t index) const { return *m_rows[index]; }
    size_t GetHotIndex() const { return m_hotIndex; }
    // Scrolls the chosen row into view, and highlights it if the rows have a look for that.
    void ShowChosenRow();

    // Takes the list box's own codes and ignores all others.
    void ApplyListProperty(const PROPERTY_LIST_ENTRY& property);

    void ApplyProperties(PropertyList properties) override;
    void SetValue(TypedValue value) override;
    void SetData(TypedData data) override;
    void OnClickOutside(const MouseEvent& event) override;
    void OnClick(const MouseEvent&) override {}
    bool HandleKey(uint32_t action) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnXChanged() override;
    void OnYChanged() override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void ProvideRows(size_t count);
    CListRowLabel& CreateRow(size_t index);
    void StyleRow(CListRowLabel& row) const;
    void FillRow(CListRowLabel& row, std::u16string_view text) const;
    void FitHeightToRows(bool firstFill);

    int32_t GetScrollMargin() const { return ScaleY(Frame().inset); }
    void MoveHighlight(size_t index);
    void MarkChosenRow();
    void GoToRow(size_t index, Direction direction);
    void Navigate(uint32_t action);
    void TurnPage(Direction direction);
    void ChooseNeighbor(Direction direction);
    void OnRowActivated(size_t index);
    void ReportCancel();

    std::vector<CListRowLabel*> m_rows;
    std::array<LookStyle, LOOK_COUNT> m_rowColorOverrides;
    size_t m_chosenIndex = 0;
    size_t m_hotIndex = 0;
    bool m_hasMarker = false;
    bool m_cancelOnClickOutside = false;
    bool m_fitToRows = true;
};
