/*
 * Finds page records by index or by formset and form id, and walks from a page up through its
 * parents. Lookups end in FindUsedPage, which filters out pages that cannot be shown.
 * PathToTopLevel supplies both the top-level page and the title path, listing the given page first
 * and its highest ancestor last.
 */
#include "frontend/binding/page_lookup.h"

#include "core/setup_data/setup_data.h"
#include "forms/controls/references.h"
#include "forms/formsets/setup_assembly.h"
#include "frontend/advanced/form_ids.h"
#include "frontend/texts.h"

#include <algorithm>
#include <vector>

namespace {

// The page and its ancestors, up to the top-level page. Forms may refer to each other in a circle.
std::vector<const SETUP_PAGE_RECORD*> PathToTopLevel(const SETUP_PAGE_RECORD& page) {
    std::vector<const SETUP_PAGE_RECORD*> path{&page};
    // Stops at a top-level page, at a parent that is not in use, or at one already listed. Without
    // that last test, two forms naming each other as parent would loop forever.
    while (!IsTopLevelPage(*path.back())) {
        const SETUP_PAGE_RECORD* parent = FindUsedPage(path.back()->ParentPageId);
        if (parent == nullptr || std::find(path.begin(), path.end(), parent) != path.end()) {
            break;
        }
        path.push_back(parent);
    }
    return path;
}

} // namespace

SETUP_PAGE_RECORD* FindUsedPage(uint32_t pageId) {
    SETUP_PAGE_RECORD* page = FindPageRecord(pageId);
    return page != nullptr && page->HiiHandle != nullptr && !page->IsBeingRemoved() ? page : nullptr;
}

EFI_GUID FormsetGuidOf(const SETUP_PAGE_RECORD& page) {
    const FORMSET_ID_RECORD* formset = FindFormsetIdRecord(page.FormsetIndex);
    return formset != nullptr ? formset->Guid : EFI_GUID{};
}

SETUP_PAGE_RECORD* FindPageByGuidKey(const EFI_GUID& formset, uint16_t formId) {
    const std::optional<uint16_t> pageId = FindPageByFormset(formset, formId);
    return pageId ? FindUsedPage(*pageId) : nullptr;
}

SETUP_PAGE_RECORD* FindPageByKey(uint16_t formId) {
    return FindPageByGuidKey(SECURE_BOOT_SETUP_GUID, formId);
}

bool IsTopLevelPage(const SETUP_PAGE_RECORD& page) {
    if (page.ParentPageId == 0) {
        return true;
    }
    // The parent is looked up without asking whether it is in use. A parent index without a record
    // makes the page not top-level, and the walk then ends for want of a parent.
    const SETUP_PAGE_RECORD* parent = FindPageRecord(page.ParentPageId);
    return parent != nullptr && parent->FormId == FORM_ID_ROOT;
}

// The path holds at least the page itself, so there is a last element. If the chain breaks off
// early, this is the highest page reached.
const SETUP_PAGE_RECORD& TopLevelPageOf(const SETUP_PAGE_RECORD& page) {
    return *PathToTopLevel(page).back();
}

std::u16string BuildPageTitlePath(uint16_t pageId, size_t favoritesDepth) {
    const SETUP_PAGE_RECORD* page = pageId != 0 ? FindUsedPage(pageId) : nullptr;
    if (page == nullptr) {
        return {};
    }

    std::vector<const SETUP_PAGE_RECORD*> path = PathToTopLevel(*page);
    const SETUP_PAGE_RECORD* favorites = favoritesDepth > 0 ? FindPageByKey(FORM_ID_FAVORITES) : nullptr;
    if (favorites != nullptr) {
        // The path runs upwards, so cutting its end drops the highest pages. With depth 2, the
        // path C, B, A becomes C, B, favourites, and reads favourites\B\C. The minimum keeps a
        // short path from being padded with null pointers.
        path.resize(std::min(path.size(), favoritesDepth));
        path.push_back(favorites);
    }

    std::u16string text;
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        if (step != path.rbegin()) {
            text += u'\\';
        }
        text += HiiText((*step)->HiiHandle, (*step)->Title);
    }
    return text;
}
