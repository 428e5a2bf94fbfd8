#pragma once

#include "forms/text/control_base.h"

struct SETUP_PAGE_RECORD;

struct MENU_PAGE_ENTRY {
    EFI_HII_HANDLE hiiHandle;
    uint16_t pageId;
    EFI_STRING_ID title;
};

// The titles of the top-level pages in one line. Every page has a menu of its own, in which it is the selected entry.
// On a sub-page the menu shows only the page's top-level ancestor, and does not move.
class MenuControl : public ControlBase {
public:
    MenuControl() { SetAttributes(m_colors.popupForeground, m_colors.popupBackground); }

    EFI_STATUS Initialize(const SETUP_CONTROL_RECORD& record) override;
    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(ActionObject& action) override;

private:
    // As many entries as fit into the line together; the end is excluded.
    struct Strip {
        size_t begin;
        size_t end;
    };

    bool CollectEntries();
    size_t StripColumns() const;
    Strip FindSelectedStrip() const;

    PoolArray<MENU_PAGE_ENTRY> m_entries;
    size_t m_selected = 0;
    bool m_onSubPage = false;
};
