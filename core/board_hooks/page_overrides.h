#pragma once

#include "platform/uefi/types.h"

#include <span>

struct SETUP_PAGE_RECORD;

// Names a page in a build-time table.
struct PageSelector {
    EFI_GUID formset;
    uint16_t formId;
    EFI_HII_HANDLE handle = nullptr; // null matches any

    bool Matches(const SETUP_PAGE_RECORD& page) const;
};

// The pages that the text-mode menu shows under the current boot flow. In force when it is not empty.
extern std::span<const PageSelector> gBootFlowPageList;

// Handler of HOOK_ADJUST_CONTROLS: lifts the board's main pages to the top level and hides its inner ones.
void ApplyControlOverrides();
