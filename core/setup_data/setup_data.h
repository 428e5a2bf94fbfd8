#pragma once

#include <cstdint>
#include <span>

#include "core/setup_data/records.h"
#include "platform/pool.h"

inline constexpr EFI_GUID SETUP_DATA_SECTION_GUID = "FE612B72-203C-47B1-8560-A66D946EB371"_guid;

// A page as the build described it. Its controls hold offsets where run-time records hold pointers, so they are kept
// apart from the record, which lists none.
struct IMAGE_PAGE {
    SETUP_PAGE_RECORD Record;
    PoolArray<const SETUP_CONTROL_RECORD*> Controls;
};

// What the build put into the driver's firmware file.
extern SETUP_DATA_HEADER* gSetupData;
extern SETUP_SCREEN_STRINGS* gScreenStrings;
extern PoolArray<IMAGE_PAGE> gImagePages;
extern PoolArray<SETUP_VARIABLE_RECORD*> gImageVariables;
extern PoolArray<const FORMSET_ID_RECORD*> gImageFormsetIds;
extern PoolArray<const SPECIAL_GUID_RECORD*> gSpecialGuidTable;
extern std::span<const PACKAGE_SIZE_ENTRY> gPackageSizeTable;

// The current tables. They list the image's records until the forms engine fills them with records of its own.
extern PoolArray<SETUP_PAGE_RECORD*> gPageTable;
extern PoolArray<SETUP_VARIABLE_RECORD*> gVariableTable;
extern PoolArray<FORMSET_ID_RECORD> gFormsetIdTable;

// Reads the setup data from the driver's own firmware file.
EFI_STATUS LoadSetupDataSection(EFI_HANDLE imageHandle);
// Sets up the tables from the section just read. EFI_VOLUME_CORRUPTED when a table or record lies outside it.
EFI_STATUS ParseSetupDataHeader();
// Makes the current tables list the image's records again. It frees no record, and also works without setup data.
EFI_STATUS UseImageTables();
// Releases the image and every table, for a driver that cannot stay resident.
void UnloadSetupData();

// The look-ups give null for an index beyond the table.
uint32_t GetPageCount();
SETUP_PAGE_RECORD* FindPageRecord(uint32_t pageIndex);
// EFI_NOT_READY without any page, EFI_INVALID_PARAMETER for an index beyond the table.
EFI_STATUS GetPageRecord(uint32_t pageIndex, SETUP_PAGE_RECORD*& page);
bool IsPageModal(uint32_t pageIndex);

uint32_t GetVariableCount();
SETUP_VARIABLE_RECORD* FindVariableRecord(uint32_t variableIndex);

const FORMSET_ID_RECORD* FindFormsetIdRecord(uint32_t formsetIndex);

// The first special-GUID record with this GUID, or null.
const SPECIAL_GUID_RECORD* FindSpecialGuidRecord(const EFI_GUID& guid);
