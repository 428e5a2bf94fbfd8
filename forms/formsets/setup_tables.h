#pragma once

// Owns the records that gPageTable and gVariableTable list while the setup data are assembled. A record is allocated
// once and keeps its address until FreeSetupRecords, so the user interface may hold on to it.

#include <optional>

#include "core/setup_data/setup_data.h"
#include "forms/ifr/opcodes.h"

// Page 0 belongs to the engine. Its controls lead to the top-level pages.
inline constexpr uint16_t TOP_PAGE_ID = 0;

bool IsPageInUse(const SETUP_PAGE_RECORD& page);
// Null for an index beyond the table and for a page that is not in use.
SETUP_PAGE_RECORD* FindPageInUse(uint32_t pageIndex);
EFI_GUID GetPageFormsetGuid(const SETUP_PAGE_HEAD& page);

// Visits the controls of every page in use, in page order.
template <typename Visit>
void ForEachControlInUse(Visit visit) {
    for (const SETUP_PAGE_RECORD* page : gPageTable) {
        if (IsPageInUse(*page)) {
            for (SETUP_CONTROL_RECORD* control : page->Controls) {
                visit(*control);
            }
        }
    }
}

// Empties the current tables, which the routines below then fill. Each of them answers null or nothing when memory
// runs out.
void StartSetupTables();
// Frees every record and makes the current tables list the image's again.
void FreeSetupRecords();
bool AreSetupTablesAssembled();

// Appends a page without controls; its page id is set here.
SETUP_PAGE_RECORD* AddPageRecord(const SETUP_PAGE_HEAD& head);

// Appends a control to the page: a copy of `head`, with zeroed room for the defaults that it announces.
SETUP_CONTROL_RECORD* AddControlRecord(SETUP_PAGE_RECORD& page, const SETUP_CONTROL_RECORD& head);
// Empties the page. Its records lose their handle and opcodes, and later controls of the same size reuse them.
void ReleasePageControls(SETUP_PAGE_RECORD& page);

// Each answers the record's index.
std::optional<uint32_t> AddVariableRecord(const SETUP_VARIABLE_RECORD& variable);
std::optional<uint16_t> FindOrAddFormsetIdRecord(const FORMSET_ID_RECORD& id);

// A REF opcode that stands in no forms package, for an item of the top page.
Opcode MakeTopPageRef(EFI_STRING_ID prompt, EFI_STRING_ID help);
// Gives the top page an item that leads to the page, unless it has one.
EFI_STATUS AddTopPageItem(EFI_HII_HANDLE handle, uint16_t targetPageId, Opcode ref);

// Tells the user that the forms exceed one of the engine's limits.
void ShowUnrecoverableError(EFI_STRING_ID textId);
