#include "core/variables/dynamic_formsets.h"

#include "core/front_end.h"
#include "core/setup_data/setup_data.h"
#include "core/variables/default_caches.h"

uint16_t gDynamicPagesParent = 0;

bool gReselectPagePending = false;
EFI_HII_HANDLE gReselectPageHandle = nullptr;
uint16_t gReselectPageFormId = 0;

namespace {

constexpr uint32_t FIRST_FORM_PAGE = 1;

void AddCacheEntries(uint32_t oldVariableCount) {
    if (EFI_ERROR(ResizeValueCaches(GetVariableCount())))
        return;
    for (uint32_t index = oldVariableCount; index < gCurrentValueCache.size(); ++index) {
        gCurrentValueCache[index] = ReadVariableByIndex(index);
        SetDefaultsOfVariable(index, gCurrentValueCache[index]);
    }
}

uint32_t FindPageToReselect() {
    for (uint32_t index = FIRST_FORM_PAGE; index < GetPageCount(); ++index) {
        if (gPageTable[index]->HiiHandle == gReselectPageHandle && gPageTable[index]->FormId == gReselectPageFormId)
            return index;
    }
    return gDynamicPagesParent;
}

} // namespace

void ExtendValueCachesForFormset(EFI_HII_HANDLE hiiHandle, uint32_t oldVariableCount) {
    if (GetVariableCount() > oldVariableCount)
        AddCacheEntries(oldVariableCount);

    for (uint32_t index = FIRST_FORM_PAGE; index < GetPageCount(); ++index) {
        SETUP_PAGE_RECORD& page = *gPageTable[index];
        if (page.HiiHandle != hiiHandle || page.IsBeingRemoved())
            continue;
        if ((page.Flags & PAGE_FLAG_DYNAMIC) != 0 && page.ParentPageId == 0)
            page.ParentPageId = gDynamicPagesParent;
        BuildFormPageNodes(static_cast<uint16_t>(index), index + 1);
        LoadPageControlDefaults(page);
    }
    // A new variable keeps what its driver stored; only one that storage knows nothing of starts at its
    // defaults, as the variables of the built-in formsets do when setup starts.
    FillEmptyEntries(gStdDefaultsCache, oldVariableCount);

    if (std::exchange(gReselectPagePending, false))
        ShowFormPage(FindPageToReselect());
}
