#pragma once

#include "gui/widgets/list_box.h"
#include "gui/widgets/push_button.h"
#include "gui/widgets/text_widget.h"

// Shows the chosen option of an `OptionList`, and all of them in a pop-up list on demand. It reports WIDGET_EVENT_CLICK
// with the int32_t index that the user chose, and changes only when its owner sets that value. The widget's background
// pictures (by file or by id) are those of its arrow button.
class CDropDown final : public CTextWidget {
public:
    explicit CDropDown(CView& parent);

    void OpenList();
    void CloseList();
    bool IsOpen() const { return m_open; }
    CListBox& GetPopupList() const { return m_list; }
    CPushButton& GetArrowButton() const { return m_arrow; }

    void ApplyProperties(PropertyList properties) override;
    void SetDisplayStyle(DisplayStyle style) override;
    void SetDataStyle(DataStyle style) override;
    void SetData(TypedData data) override;
    void SetValue(TypedValue value) override;
    void SetState(WidgetState state) override;
    void UpdateLook() override;
    void OnClickOutside(const MouseEvent& event) override;
    void OnClick(const MouseEvent& event) override;
    bool HandleKey(uint32_t action) override;
    void OnKillFocus() override;
    void OnMessage(GuiMessage) override {}
    void OnRemoved() override;

private:
    void ApplyPartProperty(const PROPERTY_LIST_ENTRY& property);
    void PlaceParts();
    void PlaceList();
    void GrowOverCutRow(const CView& row, const CView& bounds, int32_t& y);
    void SetListShown(bool shown);
    std::u16string_view Decorate(const OptionList& list, std::u16string_view text);
    void SetMarkerShown(bool shown);
    void OnArrowEvent(const WidgetEvent& event);
    void OnListEvent(const WidgetEvent& event);

    CPushButton& m_arrow;
    CListBox& m_list;
    std::array<Color, LOOK_COUNT> m_savedTextColors{}; // as the properties gave them, for when a marker has gone
    int32_t m_listGrowth = 0;                          // what the open list has grown by to cover a row wholly
    bool m_open = false;
    bool m_markerShown = false;
    bool m_keepListInside = true;
    // The single line of text sits in the middle of the field rather than at its top.
    bool m_centerText = false;
};
