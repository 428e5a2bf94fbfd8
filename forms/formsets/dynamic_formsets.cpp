#include "forms/formsets/dynamic_formsets.h"

#include "core/front_end.h"
#include "core/setup_data/setup_data.h"
#include "core/variables/dynamic_formsets.h"
#include "core/variables/value_cache.h"
#include "forms/controls/references.h"
#include "forms/formsets/refresh_events.h"
#include "forms/formsets/setup_tables.h"
#include "forms/parser/formset_parser.h"
#include "platform/variables.h"

namespace {

// The formset that was removed last, until it returns or the removal is completed.
EFI_HII_HANDLE gRemovedFormsetHandle;

void RemovePage(SETUP_PAGE_RECORD& page) {
    if (UI_NODE* node = FindFormPageNode(page.PageId)) {
        // Without memory the node stays findable; its rows then show controls that have lost their opcodes.
        static_cast<void>(gRemovedPageNodes.Append(node));
    }
    if (page.PageId == gShownPageIndex) {
        gReselectPagePending = true;
        gReselectPageHandle = page.HiiHandle;
        gReselectPageFormId = page.FormId;
    }
    ReleasePageControls(page);
    page.MarkBeingRemoved();
}

// A save passes over a varstore without owner, and a formset that declares it again takes it back with its edits.
void UnbindVariables(EFI_HII_HANDLE handle) {
    for (SETUP_VARIABLE_RECORD* variable : gVariableTable) {
        if (variable->HiiHandle == handle) {
            variable->HiiHandle = nullptr;
        }
    }
}

void RetireRemovedPages() {
    for (SETUP_PAGE_RECORD* page : gPageTable) {
        if (page->IsBeingRemoved()) {
            page->HiiHandle = nullptr;
        }
    }
}

// The entry of a removed formset with this handle, or a new one.
FORMSET_ENTRY* FindOrAddEntry(EFI_HII_HANDLE handle) {
    if (FORMSET_ENTRY* entry = FindEntryOfHandle(handle)) {
        return entry;
    }
    if (!gFormsetEntries.Append({})) {
        return nullptr;
    }
    gFormsetEntries.back().HiiHandle = handle;
    return &gFormsetEntries.back();
}

EFI_STATUS ParseFormsetIntoSetupData(FORMSET_ENTRY& entry) {
    EFI_STATUS status = ParseFormset(entry);
    if (EFI_ERROR(ResizeValueCaches(GetVariableCount()))) {
        status = EFI_OUT_OF_RESOURCES;
    }
    RetireRemovedPages();
    ResolveAllRefTargets();
    RebindFormPageNodes();
    return status;
}

} // namespace

void PublishDynamicPageCount() {
    uint64_t count = 0;
    for (const FORMSET_ENTRY& entry : gFormsetEntries) {
        count += entry.CountedFormsets;
    }
    WriteVariable(u"DynamicPageCount", DYNAMIC_PAGE_COUNT_GUID, VARIABLE_VOLATILE_BOOT, AsBytes(count));
    RefreshCachedVariable(VARIABLE_DYNAMIC_PAGE_COUNT);
}

EFI_STATUS AddDynamicFormset(EFI_HII_HANDLE handle, std::optional<FormsPackage> package) {
    if (!package) {
        package = ExportFormsPackage(handle);
    }
    if (!package || !AreSetupTablesAssembled()) {
        return EFI_SUCCESS;
    }
    if (gRemovedFormsetHandle != handle) {
        CompleteFormsetChanges();
    }
    RemoveDynamicFormset(handle);

    FORMSET_ENTRY* entry = FindOrAddEntry(handle);
    if (entry == nullptr || EFI_ERROR(LoadFormsetEntry(*entry, std::move(*package)))) {
        return EFI_OUT_OF_RESOURCES;
    }
    const uint32_t oldVariableCount = GetVariableCount();
    const EFI_STATUS status = ParseFormsetIntoSetupData(*entry);
    gRemovedFormsetHandle = nullptr;
    PublishDynamicPageCount();
    ExtendValueCachesForFormset(handle, oldVariableCount);
    return status;
}

void RemoveDynamicFormset(EFI_HII_HANDLE handle) {
    FORMSET_ENTRY* entry = FindFormsetByHandle(handle);
    if (entry == nullptr) {
        return;
    }
    CompleteFormsetChanges();
    CloseRefreshEventsOfFormset(handle);
    for (SETUP_PAGE_RECORD* page : gPageTable) {
        if (page->HiiHandle == handle) {
            RemovePage(*page);
        }
    }
    UnbindVariables(handle);
    *entry = {};
    entry->HiiHandle = handle;
    gRemovedFormsetHandle = handle;
    PublishDynamicPageCount();
}

void CompleteFormsetChanges() {
    if (EFI_HII_HANDLE removed = std::exchange(gRemovedFormsetHandle, nullptr)) {
        RetireRemovedPages();
        // Also takes the user away from a page that is gone.
        ExtendValueCachesForFormset(removed, GetVariableCount());
    }
}
