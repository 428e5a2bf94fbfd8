#pragma once

#include <span>

#include "platform/protocols/boot_flow.h"

struct SETUP_PAGE_RECORD;

// Names a page in a build-time table.
struct PageSelector {
    EFI_GUID formset;
    uint16_t formId;
    EFI_HII_HANDLE handle = nullptr; // null matches any

    bool Matches(const SETUP_PAGE_RECORD& page) const;
};

// In a list of menus, a row with this GUID starts a menu. Its form id is the boot flow that it is for, 0 for all.
inline constexpr EFI_GUID BOOT_FLOW_MENU_HEADER_GUID = "9204ECBE-A665-49D3-86DE-081299E223EF"_guid;

// The rows of the list's first menu, if it is one for this flow.
std::span<const PageSelector> SelectBootFlowPages(std::span<const PageSelector> menus, BOOT_FLOW flow);

// The pages that the text-mode menu shows under the current boot flow. In force when it is not empty.
extern std::span<const PageSelector> gBootFlowPageList;

// Handler of HOOK_ADJUST_CONTROLS: lifts the board's main pages to the top level and hides its inner ones.
void ApplyControlOverrides();
