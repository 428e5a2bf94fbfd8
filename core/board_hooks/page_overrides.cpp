#include "core/board_hooks/page_overrides.h"

#include <algorithm>
#include <array>

#include "core/post/boot_flows.h"
#include "core/setup_data/setup_data.h"
#include "forms/formsets/setup_assembly.h"

std::span<const PageSelector> gBootFlowPageList;

namespace {

constexpr EFI_GUID MAIN_FORMSET = SECURE_BOOT_SETUP_GUID;
constexpr EFI_GUID INTERNAL_FORMSET = "941BC855-BF7E-4FCB-882F-7AEAD15C9D47"_guid;

constexpr PageSelector TOP_LEVEL_PAGES[] = {
    {MAIN_FORMSET, 0x2713}, {MAIN_FORMSET, 0x2714}, {MAIN_FORMSET, 0x2719}, {MAIN_FORMSET, 0x271A},
    {MAIN_FORMSET, 0x271D}, {MAIN_FORMSET, 0x271F}, {MAIN_FORMSET, 0x2721}, {MAIN_FORMSET, 0x2722},
};

constexpr PageSelector HIDDEN_PAGES[] = {{MAIN_FORMSET, 0x2711}, {MAIN_FORMSET, 0x2723}, {INTERNAL_FORMSET, 0}};

// This board shows the same menu under every boot flow.
constexpr std::array<PageSelector, 0> BOOT_FLOW_MENUS{};

bool IsListedIn(std::span<const PageSelector> table, const SETUP_PAGE_RECORD& page) {
    return std::any_of(table.begin(), table.end(), [&](const PageSelector& row) { return row.Matches(page); });
}

} // namespace

bool PageSelector::Matches(const SETUP_PAGE_RECORD& page) const {
    const FORMSET_ID_RECORD* id = FindFormsetIdRecord(page.FormsetIndex);
    return page.FormId == formId && (handle == nullptr || handle == page.HiiHandle) && id != nullptr &&
           id->Guid == formset;
}

std::span<const PageSelector> SelectBootFlowPages(std::span<const PageSelector> menus, BOOT_FLOW flow) {
    if (menus.empty() || menus[0].formset != BOOT_FLOW_MENU_HEADER_GUID ||
        (menus[0].formId != BOOT_FLOW_NORMAL && menus[0].formId != flow)) {
        return {};
    }
    const auto end = std::find_if(menus.begin() + 1, menus.end(), [](const PageSelector& row) {
        return row.formset == BOOT_FLOW_MENU_HEADER_GUID || row.formset == EFI_GUID{};
    });
    return {menus.begin() + 1, end};
}

void ApplyControlOverrides() {
    for (SETUP_PAGE_RECORD* page : gPageTable) {
        if (IsListedIn(TOP_LEVEL_PAGES, *page)) {
            page->ParentPageId = 0;
        }
        if (IsListedIn(HIDDEN_PAGES, *page)) {
            page->Flags = (page->Flags | PAGE_FLAG_NOT_IN_MENU) & ~PAGE_FLAG_DYNAMIC;
        }
    }
    if (gBootFlowPageList.empty()) {
        gBootFlowPageList = SelectBootFlowPages(BOOT_FLOW_MENUS, ReadBootFlow());
    }
}
