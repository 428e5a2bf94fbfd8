#pragma once

#include "forms/text/controls/popup_select_control.h"

// An ORDERED_LIST question, one row for each entry. In its popup "+", "-" and dragging move the selected entry.
class OrderedListControl : public PopupSelectControl {
public:
    size_t GetControlHeight() override;

private:
    EFI_STATUS LoadOptions() override;
    void DrawValue(uint8_t attribute) override;
    EFI_STATUS HandleClosedAction(ActionObject& action) override;
    EFI_STATUS HandlePopupAction(ActionObject& action) override;

    void SortOrderedListOptions();
    ActionCode TrackDrag(const ActionObject& action);
    void MoveOrderedListEntry(bool up);
    void WriteOrderedListValue();

    bool m_dragArmed = false;
};
