// Finding the engine's pages.
#pragma once

#include "core/setup_data/records.h"

#include <string>

// Null for an index beyond the page table, and for a page whose formset is absent or being removed.
SETUP_PAGE_RECORD* FindUsedPage(uint32_t pageId);

EFI_GUID FormsetGuidOf(const SETUP_PAGE_RECORD& page);

SETUP_PAGE_RECORD* FindPageByGuidKey(const EFI_GUID& formset, uint16_t formId);

// A form of the board's main formset.
SETUP_PAGE_RECORD* FindPageByKey(uint16_t formId);

// A page without a parent, or directly below the root form.
bool IsTopLevelPage(const SETUP_PAGE_RECORD& page);

// The top-level page under which this one lies; the page itself when it is one.
const SETUP_PAGE_RECORD& TopLevelPageOf(const SETUP_PAGE_RECORD& page);

// The titles from the top-level page down to this one, joined by backslashes. With a depth, only so many pages are
// named, and the favourites page takes the place of those above them.
std::u16string BuildPageTitlePath(uint16_t pageId, size_t favoritesDepth = 0);
