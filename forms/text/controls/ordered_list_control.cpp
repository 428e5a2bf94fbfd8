#include "forms/text/controls/ordered_list_control.h"

#include <algorithm>
#include <cstring>

#include "core/variables/variable_indexes.h"

size_t OrderedListControl::GetControlHeight() {
    LoadOptions();
    return std::max(PromptHeight(), OptionCount());
}

EFI_STATUS OrderedListControl::LoadOptions() {
    const EFI_STATUS status = GetOptionList(m_record, m_options);
    SortOrderedListOptions();
    return status;
}

// Into the stored order. Options that are not stored come last.
void OrderedListControl::SortOrderedListOptions() {
    const size_t width = GetOrderedListEntryWidth(m_record).Width;
    PoolBytes stored;
    if (!stored.Resize(GetQuestionStorageSize(m_record)) || EFI_ERROR(ReadValue(stored.data(), stored.size()))) {
        return;
    }
    auto unplaced = m_options.Options.begin();
    for (size_t offset = 0; offset + width <= stored.size(); offset += width) {
        const auto found = std::find_if(unplaced, m_options.Options.end(), [&](const QUESTION_OPTION& option) {
            return std::memcmp(&option.Value, &stored[offset], width) == 0;
        });
        if (found != m_options.Options.end()) {
            std::rotate(unplaced, found, found + 1);
            ++unplaced;
        }
    }
}

void OrderedListControl::DrawValue(uint8_t attribute) {
    for (size_t index = 0; index < std::min(OptionCount(), m_height); index++) {
        DrawBracketedOption(index, m_top + index, attribute);
    }
}

EFI_STATUS OrderedListControl::HandleClosedAction(ActionObject& action) {
    if (CodeFor(action) != ACTION_SELECT) {
        return EFI_UNSUPPORTED;
    }
    OpenPopup();
    return EFI_SUCCESS;
}

// Esc keeps the moves, as Enter does.
EFI_STATUS OrderedListControl::HandlePopupAction(ActionObject& action) {
    const EFI_STATUS status = m_popup->HandleAction(action);
    m_current = m_popup->Selected();
    if (m_popup->TakeOutcome()) {
        ClosePopup();
        WriteOrderedListValue();
        return status;
    }
    const ActionCode code = action.IsMouse() ? TrackDrag(action) : action.Code();
    if (code != ACTION_INCREASE && code != ACTION_DECREASE) {
        return status;
    }
    MoveOrderedListEntry(code == ACTION_INCREASE);
    return EFI_SUCCESS;
}

// A drag starts on the selected entry's row, and then pulls the entry after the pointer.
ActionCode OrderedListControl::TrackDrag(const ActionObject& action) {
    const size_t pointerRow = action.Mouse().Row;
    const size_t entryRow = m_popup->RowOfSelected();
    if (!m_popup->Contains(action.Mouse())) {
        return ACTION_NONE;
    }
    m_dragArmed = action.Code() == ACTION_DRAG && (m_dragArmed || pointerRow == entryRow);
    if (!m_dragArmed || pointerRow == entryRow) {
        return ACTION_NONE;
    }
    return pointerRow < entryRow ? ACTION_INCREASE : ACTION_DECREASE;
}

void OrderedListControl::MoveOrderedListEntry(bool up) {
    if (up ? m_current == 0 : m_current + 1 >= OptionCount()) {
        return;
    }
    const size_t target = up ? m_current - 1 : m_current + 1;
    std::swap(m_options.Options[m_current], m_options.Options[target]);
    m_popup->SwapSelectedWith(target);
    m_current = target;
}

// An order of option numbers is as long as its entries. Any other list fills its containers, the unused ones with 0.
void OrderedListControl::WriteOrderedListValue() {
    const bool isOrder =
        m_record.VariableIndex == VARIABLE_BOOT_ORDER || m_record.VariableIndex == VARIABLE_LEGACY_DEV_ORDER;
    const size_t width = isOrder ? sizeof(uint16_t) : GetOrderedListEntryWidth(m_record).Width;
    PoolBytes value;
    if (!value.Resize(isOrder ? OptionCount() * width : GetQuestionStorageSize(m_record))) {
        return;
    }
    for (size_t index = 0; index < std::min(OptionCount(), value.size() / width); index++) {
        std::memcpy(&value[index * width], &m_options.Options[index].Value, width);
    }
    ChangeValue(value.data(), value.size());
}
