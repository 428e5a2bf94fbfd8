#pragma once

#include <cstdint>
#include <optional>

#include "platform/pool.h"
#include "platform/uefi/types.h"

// The way by which the user came to the current page, for Esc to go back along.
class PageHistory {
public:
    // Going to a page that is on the way already cuts the way back to it.
    EFI_STATUS PushPageHistory(uint32_t fromPage, uint32_t toPage);

    // The page from which this one was entered.
    std::optional<uint16_t> FindPageHistoryEntry(uint32_t page) const;

    void Clear() { m_entries.Reset(); }

private:
    // A page is known by its form, since its index may change when forms come and go.
    struct PAGE_HISTORY_ENTRY {
        EFI_HII_HANDLE hiiHandle;
        uint16_t formId;

        bool Names(uint32_t page) const;
    };

    std::optional<size_t> PositionOf(uint32_t page) const;

    PoolArray<PAGE_HISTORY_ENTRY> m_entries;
};
