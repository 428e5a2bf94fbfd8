#include "forms/text/controls/menu_control.h"

#include <algorithm>

#include "core/board_hooks/page_overrides.h"
#include "core/setup_data/setup_data.h"
#include "core/strings/hii_strings.h"
#include "core/text/text_drawing.h"
#include "core/text/text_layout.h"
#include "forms/formsets/form_strings.h"

namespace {

constexpr size_t ENTRY_PADDING = 2; // a blank on either side of the title

bool IsMenuPage(const SETUP_PAGE_RECORD& page) {
    return page.HiiHandle && !page.IsBeingRemoved() && page.PageId != 0 && page.ParentPageId == 0 &&
           !(page.Flags & PAGE_FLAG_NOT_IN_MENU);
}

// Parents may form a ring, and no chain without one is longer than there are pages.
uint16_t FindTopLevelAncestor(uint16_t pageId) {
    for (uint32_t step = 0; step < GetPageCount(); step++) {
        const SETUP_PAGE_RECORD* page = FindPageRecord(pageId);
        if (!page || page->ParentPageId == 0 || !FindPageRecord(page->ParentPageId)) {
            break;
        }
        pageId = page->ParentPageId;
    }
    return pageId;
}

} // namespace

EFI_STATUS MenuControl::Initialize(const SETUP_CONTROL_RECORD& record) {
    if (const EFI_STATUS status = ControlBase::Initialize(record); EFI_ERROR(status)) {
        return status;
    }
    m_entries.Reset();
    if (!CollectEntries()) {
        return EFI_OUT_OF_RESOURCES;
    }
    const SETUP_PAGE_RECORD* page = FindPageRecord(record.PageId);
    m_onSubPage = page && page->ParentPageId != 0;

    const uint16_t ancestor = FindTopLevelAncestor(record.PageId);
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const MENU_PAGE_ENTRY& entry) { return entry.pageId == ancestor; });
    m_selected = found == m_entries.end() ? 0 : found - m_entries.begin();
    return EFI_SUCCESS;
}

// All top-level pages, or those that the boot flow lists, in its order.
bool MenuControl::CollectEntries() {
    const auto appendPages = [this](const PageSelector* selector) {
        return std::all_of(gPageTable.begin(), gPageTable.end(), [&](const SETUP_PAGE_RECORD* page) {
            const bool isWanted = IsMenuPage(*page) && (!selector || selector->Matches(*page));
            return !isWanted || m_entries.Append({page->HiiHandle, page->PageId, page->Title});
        });
    };
    if (gBootFlowPageList.empty()) {
        return appendPages(nullptr);
    }
    return std::all_of(gBootFlowPageList.begin(), gBootFlowPageList.end(),
                       [&](const PageSelector& selector) { return appendPages(&selector); });
}

// A column on either side is left for the markers.
size_t MenuControl::StripColumns() const {
    return ColumnsLeft(gScreenColumns, m_left + 2);
}

MenuControl::Strip MenuControl::FindSelectedStrip() const {
    Strip strip{0, 0};
    for (size_t used = 0; strip.end < m_entries.size(); strip.end++) {
        const MENU_PAGE_ENTRY& entry = m_entries[strip.end];
        const size_t columns = GetStringColumns(entry.hiiHandle, entry.title) + ENTRY_PADDING;
        if (used > 0 && used + columns >= StripColumns()) {
            if (strip.end > m_selected) {
                break;
            }
            strip.begin = strip.end;
            used = 0;
        }
        used += columns;
    }
    return strip;
}

EFI_STATUS MenuControl::Draw() {
    WriteScreenGlyphs(m_left, m_top, u' ', gScreenColumns - m_left, Attribute());
    const Strip strip = FindSelectedStrip();
    size_t column = m_left + 1;
    for (size_t index = strip.begin; index < strip.end; index++) {
        const PoolString title = GetHiiStringWithFallback(m_entries[index].hiiHandle, m_entries[index].title);
        const size_t columns = std::min(TextColumns(TextView(title)), StripColumns() - ENTRY_PADDING);
        if (index == m_selected || !m_onSubPage) {
            const uint8_t highlight = m_colors.selectedMenuBackground | m_colors.selectedMenuForeground;
            const uint8_t attribute = index == m_selected ? highlight : Attribute();
            WriteScreenGlyphs(column, m_top, u' ', columns + ENTRY_PADDING, attribute);
            WriteShortenedString(column + 1, m_top, columns, TextView(title), attribute);
        }
        column += columns + ENTRY_PADDING;
    }

    if (!m_onSubPage && strip.begin > 0) {
        WriteScreenGlyphs(m_left, m_top, GLYPH_ARROW_LEFT, 1, Attribute());
    }
    if (!m_onSubPage && strip.end < m_entries.size()) {
        WriteScreenGlyphs(gScreenColumns - 1, m_top, GLYPH_ARROW_RIGHT, 1, Attribute());
    }
    MarkRowsDirty();
    return EFI_SUCCESS;
}

EFI_STATUS MenuControl::HandleAction(ActionObject& action) {
    const ActionCode code = action.IsKey() ? action.Code() : ACTION_NONE;
    if ((code != ACTION_LEFT && code != ACTION_RIGHT) || IsPageModal(m_record.PageId)) {
        return EFI_UNSUPPORTED;
    }
    if (!m_onSubPage && !m_entries.empty()) {
        const size_t count = m_entries.size();
        Report({.pageIndex = m_entries[(m_selected + (code == ACTION_LEFT ? count - 1 : 1)) % count].pageId});
    }
    return EFI_SUCCESS;
}
