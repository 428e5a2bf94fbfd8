#include "forms/text/browser/page_history.h"

#include "core/setup_data/setup_data.h"

bool PageHistory::PAGE_HISTORY_ENTRY::Names(uint32_t page) const {
    const SETUP_PAGE_RECORD* record = FindPageRecord(page);
    return record && record->HiiHandle == hiiHandle && record->FormId == formId;
}

std::optional<size_t> PageHistory::PositionOf(uint32_t page) const {
    for (size_t position = 0; position < m_entries.size(); position++) {
        if (m_entries[position].Names(page)) {
            return position;
        }
    }
    return std::nullopt;
}

EFI_STATUS PageHistory::PushPageHistory(uint32_t fromPage, uint32_t toPage) {
    if (fromPage == toPage) {
        return EFI_SUCCESS;
    }
    const SETUP_PAGE_RECORD* record = FindPageRecord(toPage);
    if (!record || !record->HiiHandle) {
        return EFI_ABORTED;
    }
    const std::optional<size_t> position = PositionOf(toPage);
    if (position ? m_entries.Resize(*position + 1) : m_entries.Append({record->HiiHandle, record->FormId})) {
        return EFI_SUCCESS;
    }
    Clear();
    return EFI_OUT_OF_RESOURCES;
}

std::optional<uint16_t> PageHistory::FindPageHistoryEntry(uint32_t page) const {
    const size_t position = PositionOf(page).value_or(0);
    for (uint32_t candidate = 0; position > 0 && candidate < GetPageCount(); candidate++) {
        if (m_entries[position - 1].Names(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}
