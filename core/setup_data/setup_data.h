#pragma once

#include <cstdint>
#include <span>

#include "core/setup_data/records.h"

inline constexpr EFI_GUID SETUP_DATA_SECTION_GUID = "FE612B72-203C-47B1-8560-A66D946EB371"_guid;

// The image that the build put into the driver's firmware file.
extern SETUP_DATA_HEADER* gSetupData;
extern SETUP_SCREEN_STRINGS* gScreenStrings;
extern SETUP_OFFSET_TABLE* gImagePageTable; // its offsets are counted from gSetupData
extern uint8_t* gImageControlArea;
extern SETUP_OFFSET_TABLE* gImageVariableTable;
extern SETUP_OFFSET_TABLE* gImageFormsetIdTable;
extern std::span<const PACKAGE_SIZE_ENTRY> gPackageSizeTable;
extern SETUP_OFFSET_TABLE* gSpecialGuidTable;

// The current tables: those of the image until the forms engine replaces them with merged copies, which it owns.
extern uint8_t* gPageDataBase; // what page offsets are counted from; null without setup data
extern SETUP_OFFSET_TABLE* gPageTable;
extern uint8_t* gControlArea; // null until the formsets are loaded: the image's controls hold offsets, not pointers
extern SETUP_OFFSET_TABLE* gVariableTable;
extern SETUP_OFFSET_TABLE* gFormsetIdTable;

// Reads the setup data from the driver's own firmware file. EFI_VOLUME_CORRUPTED when a table or record of it does
// not lie inside the section.
EFI_STATUS LoadSetupDataSection(EFI_HANDLE imageHandle);
// Sets the table globals from the section that LoadSetupDataSection has read.
void ParseSetupDataHeader();
// Points the current tables back at the image. Frees nothing, and also works without setup data.
void UseImageTables();
// Releases the image when the driver cannot stay resident.
void UnloadSetupData();

// The counts are 0, and the look-ups null, for a missing table or an index beyond it.
uint32_t GetPageCount();
SETUP_PAGE_RECORD* FindPageRecord(uint32_t pageIndex);
EFI_STATUS GetPageRecord(uint32_t pageIndex, SETUP_PAGE_RECORD*& page);
bool IsPageModal(uint32_t pageIndex);
// The control at a position of a page's list; null until the formsets are loaded.
SETUP_CONTROL_RECORD* GetPageControl(const SETUP_PAGE_RECORD& page, uint32_t position);

uint32_t GetVariableCount();
SETUP_VARIABLE_RECORD* FindVariableRecord(uint32_t variableIndex);

uint32_t GetFormsetIdCount();
FORMSET_ID_RECORD* FindFormsetIdRecord(uint32_t formsetIndex);

// The first special-GUID record with this GUID, or null.
const SPECIAL_GUID_RECORD* FindSpecialGuidRecord(const EFI_GUID& guid);
