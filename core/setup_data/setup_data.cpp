#include "core/setup_data/setup_data.h"

#include <optional>

#include "platform/bytes.h"
#include "platform/device_paths.h"
#include "platform/firmware_files.h"
#include "platform/protocol.h"
#include "platform/uefi/image.h"

SETUP_DATA_HEADER* gSetupData = nullptr;
SETUP_SCREEN_STRINGS* gScreenStrings = nullptr;
PoolArray<IMAGE_PAGE> gImagePages;
PoolArray<SETUP_VARIABLE_RECORD*> gImageVariables;
PoolArray<const FORMSET_ID_RECORD*> gImageFormsetIds;
PoolArray<const SPECIAL_GUID_RECORD*> gSpecialGuidTable;
std::span<const PACKAGE_SIZE_ENTRY> gPackageSizeTable;

PoolArray<SETUP_PAGE_RECORD*> gPageTable;
PoolArray<SETUP_VARIABLE_RECORD*> gVariableTable;
PoolArray<FORMSET_ID_RECORD> gFormsetIdTable;

namespace {

// The subtype GUID, then the image. The records are used where they lie.
PoolBytes gSection;

// Null unless all `count` records lie inside the image and are aligned.
template <typename Record>
Record* RecordsAt(size_t offset, size_t count = 1) {
    const size_t start = sizeof(EFI_GUID) + offset;
    if (start % alignof(Record) != 0 || !FitsWithin(start, count * sizeof(Record), gSection.size()))
        return nullptr;
    return reinterpret_cast<Record*>(gSection.data() + start);
}

// A count followed by that many offsets.
std::optional<std::span<const uint32_t>> OffsetListAt(size_t offset) {
    const uint32_t* count = RecordsAt<uint32_t>(offset);
    const uint32_t* offsets = count != nullptr ? RecordsAt<uint32_t>(offset + sizeof(*count), *count) : nullptr;
    if (offsets == nullptr)
        return std::nullopt;
    return std::span(offsets, *count);
}

template <typename Record>
EFI_STATUS ListRecords(size_t listOffset, size_t recordBase, PoolArray<Record*>& records) {
    const auto offsets = OffsetListAt(listOffset);
    if (!offsets)
        return EFI_VOLUME_CORRUPTED;
    if (!records.Resize(offsets->size()))
        return EFI_OUT_OF_RESOURCES;
    for (size_t index = 0; index < records.size(); ++index) {
        records[index] = RecordsAt<Record>(recordBase + (*offsets)[index]);
        if (records[index] == nullptr)
            return EFI_VOLUME_CORRUPTED;
    }
    return EFI_SUCCESS;
}

template <typename Record>
EFI_STATUS ReadRecordTable(size_t tableOffset, PoolArray<Record*>& records) {
    return ListRecords(tableOffset, tableOffset, records);
}

bool HasItsDefaults(const SETUP_CONTROL_RECORD* control) {
    return control->RecordSize() <= static_cast<size_t>(gSection.end() - reinterpret_cast<const uint8_t*>(control));
}

EFI_STATUS ReadPage(size_t offset, IMAGE_PAGE& page) {
    const auto* head = RecordsAt<SETUP_PAGE_HEAD>(offset);
    if (head == nullptr || head->FormsetIndex >= gImageFormsetIds.size())
        return EFI_VOLUME_CORRUPTED;
    static_cast<SETUP_PAGE_HEAD&>(page.Record) = *head;
    page.Record.HiiHandle = nullptr;

    const size_t controlList = offset + offsetof(SETUP_PAGE_HEAD, ImageControlCount);
    const EFI_STATUS status = ListRecords(controlList, gSetupData->ControlAreaOffset, page.Controls);
    if (EFI_ERROR(status))
        return status;
    return std::all_of(page.Controls.begin(), page.Controls.end(), HasItsDefaults) ? EFI_SUCCESS : EFI_VOLUME_CORRUPTED;
}

EFI_STATUS ReadPages() {
    const auto offsets = OffsetListAt(gSetupData->PageTableOffset);
    if (!offsets)
        return EFI_VOLUME_CORRUPTED;
    if (!gImagePages.Resize(offsets->size()))
        return EFI_OUT_OF_RESOURCES;
    for (size_t index = 0; index < gImagePages.size(); ++index) {
        if (const EFI_STATUS status = ReadPage((*offsets)[index], gImagePages[index]); EFI_ERROR(status))
            return status;
    }
    return EFI_SUCCESS;
}

EFI_STATUS ReadVariables() {
    if (const EFI_STATUS status = ReadRecordTable(gSetupData->VariableTableOffset, gImageVariables); EFI_ERROR(status))
        return status;
    for (SETUP_VARIABLE_RECORD* variable : gImageVariables) {
        if (variable->Name[VARIABLE_NAME_CAPACITY - 1] != u'\0')
            return EFI_VOLUME_CORRUPTED;
        variable->HiiHandle = nullptr;
    }
    return EFI_SUCCESS;
}

EFI_STATUS ReadPackageSizes() {
    const uint32_t byteSize = gSetupData->SpecialGuidTableOffset - gSetupData->PackageSizeTableOffset;
    const size_t count = byteSize / sizeof(PACKAGE_SIZE_ENTRY);
    const auto* entries = RecordsAt<PACKAGE_SIZE_ENTRY>(gSetupData->PackageSizeTableOffset, count);
    if (entries == nullptr)
        return EFI_VOLUME_CORRUPTED;
    gPackageSizeTable = {entries, count};
    return EFI_SUCCESS;
}

EFI_STATUS ReadTables() {
    gSetupData = RecordsAt<SETUP_DATA_HEADER>(0);
    gScreenStrings = gSetupData != nullptr ? RecordsAt<SETUP_SCREEN_STRINGS>(gSetupData->ScreenStringsOffset) : nullptr;
    if (gScreenStrings == nullptr)
        return EFI_VOLUME_CORRUPTED;

    EFI_STATUS status = ReadRecordTable(gSetupData->FormsetIdTableOffset, gImageFormsetIds);
    if (!EFI_ERROR(status))
        status = ReadRecordTable(gSetupData->SpecialGuidTableOffset, gSpecialGuidTable);
    if (!EFI_ERROR(status))
        status = ReadPackageSizes();
    if (!EFI_ERROR(status))
        status = ReadVariables();
    if (!EFI_ERROR(status))
        status = ReadPages();
    return EFI_ERROR(status) ? status : UseImageTables();
}

} // namespace

EFI_STATUS LoadSetupDataSection(EFI_HANDLE imageHandle) {
    const auto* image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(imageHandle);
    auto* volume = image != nullptr ? HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(image->DeviceHandle) : nullptr;
    const auto* file = volume != nullptr ? NodeAs<MEDIA_FW_VOL_FILEPATH_DEVICE_PATH>(image->FilePath) : nullptr;
    if (file == nullptr)
        return EFI_UNSUPPORTED;

    const EFI_GUID fileName = file->FvFileName;
    for (size_t instance = 0;; ++instance) {
        PoolBytes section;
        const EFI_STATUS status =
            ReadVolumeSection(*volume, fileName, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance, section);
        if (EFI_ERROR(status))
            return status;
        if (ReadAt<EFI_GUID>(section) == SETUP_DATA_SECTION_GUID) {
            UnloadSetupData();
            gSection = std::move(section);
            return EFI_SUCCESS;
        }
    }
}

EFI_STATUS ParseSetupDataHeader() {
    const EFI_STATUS status = ReadTables();
    if (EFI_ERROR(status))
        UnloadSetupData();
    return status;
}

EFI_STATUS UseImageTables() {
    // The arrays keep their buffers, so only the first call allocates.
    gPageTable.Truncate(0);
    gVariableTable.Truncate(0);
    gFormsetIdTable.Truncate(0);
    if (!gPageTable.Resize(gImagePages.size()) || !gFormsetIdTable.Resize(gImageFormsetIds.size()) ||
        !gVariableTable.AppendAll(gImageVariables)) {
        gPageTable.Truncate(0);
        gFormsetIdTable.Truncate(0);
        return EFI_OUT_OF_RESOURCES;
    }
    for (size_t index = 0; index < gImagePages.size(); ++index)
        gPageTable[index] = &gImagePages[index].Record;
    for (size_t index = 0; index < gImageFormsetIds.size(); ++index)
        gFormsetIdTable[index] = *gImageFormsetIds[index];
    return EFI_SUCCESS;
}

void UnloadSetupData() {
    gPageTable.Reset();
    gVariableTable.Reset();
    gFormsetIdTable.Reset();
    gImagePages.Reset();
    gImageVariables.Reset();
    gImageFormsetIds.Reset();
    gSpecialGuidTable.Reset();
    gPackageSizeTable = {};
    gScreenStrings = nullptr;
    gSetupData = nullptr;
    gSection.Reset();
}

uint32_t GetPageCount() {
    return static_cast<uint32_t>(gPageTable.size());
}

SETUP_PAGE_RECORD* FindPageRecord(uint32_t pageIndex) {
    return pageIndex < gPageTable.size() ? gPageTable[pageIndex] : nullptr;
}

EFI_STATUS GetPageRecord(uint32_t pageIndex, SETUP_PAGE_RECORD*& page) {
    page = FindPageRecord(pageIndex);
    if (page != nullptr)
        return EFI_SUCCESS;
    return gPageTable.empty() ? EFI_NOT_READY : EFI_INVALID_PARAMETER;
}

bool IsPageModal(uint32_t pageIndex) {
    const SETUP_PAGE_RECORD* page = FindPageRecord(pageIndex);
    return page != nullptr && (page->Flags & PAGE_FLAG_MODAL) != 0;
}

uint32_t GetVariableCount() {
    return static_cast<uint32_t>(gVariableTable.size());
}

SETUP_VARIABLE_RECORD* FindVariableRecord(uint32_t variableIndex) {
    return variableIndex < gVariableTable.size() ? gVariableTable[variableIndex] : nullptr;
}

const FORMSET_ID_RECORD* FindFormsetIdRecord(uint32_t formsetIndex) {
    return formsetIndex < gFormsetIdTable.size() ? &gFormsetIdTable[formsetIndex] : nullptr;
}

const SPECIAL_GUID_RECORD* FindSpecialGuidRecord(const EFI_GUID& guid) {
    for (const SPECIAL_GUID_RECORD* record : gSpecialGuidTable) {
        if (record->Guid == guid)
            return record;
    }
    return nullptr;
}
