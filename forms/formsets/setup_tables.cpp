#include "forms/formsets/setup_tables.h"

#include "core/setup_data/setup_data.h"
#include "core/strings/hii_strings.h"
#include "core/variables/exchanged_values.h"
#include "platform/protocol.h"
#include "platform/protocols/post_screen_services.h"
#include "platform/text.h"
#include "platform/uefi/console.h"
#include "resources/strings/forms.h"

namespace {

constexpr size_t MAX_SUPPORTED_VARIABLES = 300;
constexpr size_t ERROR_BOX_SECONDS = 20;
// The top page sets its items apart with a blank line each, and has a wider gap after this many.
constexpr size_t TOP_PAGE_GROUP_SIZE = 7;

PoolArray<PoolPtr<SETUP_PAGE_RECORD>> gOwnedPages;
PoolArray<PoolPtr<SETUP_CONTROL_RECORD>> gOwnedControls;
PoolArray<PoolPtr<SETUP_VARIABLE_RECORD>> gOwnedVariables;
PoolArray<OpcodeBuffer> gTopPageRefs;
// In the order of their release, so that a formset that returns unchanged gets each of its old records back.
PoolArray<SETUP_CONTROL_RECORD*> gReleasedControls;

// Hands a new record to its owner list and enters it in a table.
template <typename Record>
Record* Enlist(PoolPtr<Record> record, PoolArray<PoolPtr<Record>>& owners, PoolArray<Record*>& table) {
    Record* address = record.get();
    return address != nullptr && owners.Append(std::move(record)) && table.Append(address) ? address : nullptr;
}

SETUP_CONTROL_RECORD* ReuseControlRecord(SETUP_PAGE_RECORD& page, size_t size) {
    for (size_t i = 0; i < gReleasedControls.size(); ++i) {
        SETUP_CONTROL_RECORD* record = gReleasedControls[i];
        if (record->RecordSize() == size && page.Controls.Append(record)) {
            gReleasedControls.RemoveAt(i);
            std::memset(record, 0, size);
            return record;
        }
    }
    return nullptr;
}

size_t CountTopPageItems(const SETUP_PAGE_RECORD& top) {
    const auto isItem = [](const SETUP_CONTROL_RECORD* control) { return control->Type == CONTROL_TYPE_REF; };
    return static_cast<size_t>(std::count_if(top.Controls.begin(), top.Controls.end(), isItem));
}

} // namespace

bool IsPageInUse(const SETUP_PAGE_RECORD& page) {
    return page.HiiHandle != nullptr && !page.IsBeingRemoved();
}

SETUP_PAGE_RECORD* FindPageInUse(uint32_t pageIndex) {
    SETUP_PAGE_RECORD* page = FindPageRecord(pageIndex);
    return page != nullptr && IsPageInUse(*page) ? page : nullptr;
}

EFI_GUID GetPageFormsetGuid(const SETUP_PAGE_HEAD& page) {
    const FORMSET_ID_RECORD* id = FindFormsetIdRecord(page.FormsetIndex);
    return id != nullptr ? id->Guid : EFI_GUID{};
}

void StartSetupTables() {
    gPageTable.Truncate(0);
    gVariableTable.Truncate(0);
    gFormsetIdTable.Truncate(0);
    // The indexes will stand for other variables.
    ForgetExchangedValues();
}

void FreeSetupRecords() {
    StartSetupTables();
    UseImageTables();
    gReleasedControls.Reset();
    gOwnedPages.Reset();
    gOwnedControls.Reset();
    gOwnedVariables.Reset();
    gTopPageRefs.Reset();
}

bool AreSetupTablesAssembled() {
    return !gOwnedPages.empty();
}

SETUP_PAGE_RECORD* AddPageRecord(const SETUP_PAGE_HEAD& head) {
    if (gPageTable.size() >= NO_PAGE) {
        return nullptr;
    }
    SETUP_PAGE_RECORD* page = Enlist(MakePoolObject<SETUP_PAGE_RECORD>(), gOwnedPages, gPageTable);
    if (page != nullptr) {
        static_cast<SETUP_PAGE_HEAD&>(*page) = head;
        page->PageId = static_cast<uint16_t>(gPageTable.size() - 1);
    }
    return page;
}

SETUP_CONTROL_RECORD* AddControlRecord(SETUP_PAGE_RECORD& page, const SETUP_CONTROL_RECORD& head) {
    SETUP_CONTROL_RECORD* record = ReuseControlRecord(page, head.RecordSize());
    if (record == nullptr) {
        auto* memory = static_cast<SETUP_CONTROL_RECORD*>(AllocateZeroedBuffer(head.RecordSize()));
        record = Enlist(PoolPtr<SETUP_CONTROL_RECORD>(memory), gOwnedControls, page.Controls);
    }
    if (record != nullptr) {
        *record = head;
        record->PageId = page.PageId;
    }
    return record;
}

void ReleasePageControls(SETUP_PAGE_RECORD& page) {
    for (SETUP_CONTROL_RECORD* control : page.Controls) {
        control->HiiHandle = nullptr;
        control->Opcode = nullptr;
        control->Condition = nullptr;
    }
    // Without memory the records are merely not reused.
    static_cast<void>(gReleasedControls.AppendAll(page.Controls));
    page.Controls.Reset();
}

std::optional<uint32_t> AddVariableRecord(const SETUP_VARIABLE_RECORD& variable) {
    if (Enlist(MakePoolObject<SETUP_VARIABLE_RECORD>(variable), gOwnedVariables, gVariableTable) == nullptr) {
        return std::nullopt;
    }
    if (gVariableTable.size() >= MAX_SUPPORTED_VARIABLES) {
        ShowUnrecoverableError(STRING_TOO_MANY_VARIABLES);
    }
    return static_cast<uint32_t>(gVariableTable.size() - 1);
}

std::optional<uint16_t> FindOrAddFormsetIdRecord(const FORMSET_ID_RECORD& id) {
    const auto found = std::find(gFormsetIdTable.begin(), gFormsetIdTable.end(), id);
    const auto index = static_cast<uint16_t>(found - gFormsetIdTable.begin());
    if (found == gFormsetIdTable.end() && !gFormsetIdTable.Append(id)) {
        return std::nullopt;
    }
    return index;
}

Opcode MakeTopPageRef(EFI_STRING_ID prompt, EFI_STRING_ID help) {
    EFI_IFR_REF ref{};
    ref.Header.OpCode = EFI_IFR_REF_OP;
    ref.Prompt = prompt;
    ref.Help = help;
    OpcodeBuffer buffer;
    if (!buffer.AppendRecord(ref, EFI_IFR_REF_FORM_LENGTH) || !gTopPageRefs.Append(std::move(buffer))) {
        return nullptr;
    }
    return gTopPageRefs.back().At(0);
}

EFI_STATUS AddTopPageItem(EFI_HII_HANDLE handle, uint16_t targetPageId, Opcode ref) {
    SETUP_PAGE_RECORD& top = *gPageTable[TOP_PAGE_ID];
    for (SETUP_CONTROL_RECORD* item : top.Controls) {
        if (item->Type == CONTROL_TYPE_REF && item->TargetPageId == targetPageId) {
            item->HiiHandle = handle;
            return EFI_SUCCESS;
        }
    }

    const SETUP_CONTROL_RECORD blank{};
    for (size_t blanks = CountTopPageItems(top) == TOP_PAGE_GROUP_SIZE ? 2 : 1; blanks > 0; --blanks) {
        if (AddControlRecord(top, blank) == nullptr) {
            return EFI_OUT_OF_RESOURCES;
        }
    }
    SETUP_CONTROL_RECORD item{};
    item.HiiHandle = handle;
    item.Type = CONTROL_TYPE_REF;
    item.TargetPageId = targetPageId;
    item.Flags = CONTROL_FLAG_VISIBLE;
    item.Opcode = ref;
    return AddControlRecord(top, item) != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

void ShowUnrecoverableError(EFI_STRING_ID textId) {
    const PoolString title = GetEngineString(STRING_UNRECOVERABLE_ERROR_TITLE);
    const PoolString text = GetEngineString(textId);
    auto* services = LocateProtocol<POST_SCREEN_SERVICES_PROTOCOL>();
    const bool shown =
        services != nullptr && !EFI_ERROR(services->ShowPostInfoBox(TextView(title).data(), TextView(text).data(),
                                                                    ERROR_BOX_SECONDS, nullptr));
    if (!shown && gST->ConOut != nullptr) {
        gST->ConOut->OutputString(gST->ConOut, TextView(text).data());
    }
}
