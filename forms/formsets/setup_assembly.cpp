#include "forms/formsets/setup_assembly.h"

#include "core/setup_data/setup_data.h"
#include "core/strings/hii_strings.h"
#include "core/variables/default_caches.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/references.h"
#include "forms/controls/special_lists.h"
#include "forms/formsets/dynamic_formsets.h"
#include "forms/formsets/package_changes.h"
#include "forms/formsets/refresh_events.h"
#include "forms/formsets/setup_tables.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/parser/formset_parser.h"
#include "platform/bytes.h"
#include "platform/text.h"

namespace {

// The forms of the Secure Boot formset that get an item of their own on the top page.
constexpr uint16_t EXTRA_TOP_PAGE_FORMS[] = {0x2713, 0x2714, 0x2719, 0x271A, 0x271D, 0x271F, 0x2721, 0x2722};

// The image's opcode offsets fit only the package that they were taken from.
bool HasChangedSinceBuild(const FORMSET_ENTRY& entry) {
    for (size_t i = 1; i < gImageFormsetIds.size() && i <= gPackageSizeTable.size(); ++i) {
        const bool inPackage =
            std::any_of(entry.Formsets.begin(), entry.Formsets.end(),
                        [&](const PACKAGE_FORMSET& formset) { return formset.Id == *gImageFormsetIds[i]; });
        if (inPackage && gPackageSizeTable[i - 1].PackageLength != entry.Package->Length()) {
            return true;
        }
    }
    return false;
}

// The FORM_SET opcode of the formset that the page belongs to.
Opcode FormSetOfPage(const SETUP_PAGE_RECORD& page) {
    const FORMSET_ENTRY* entry = FindFormsetByHandle(page.HiiHandle);
    const PACKAGE_FORMSET* formset = entry != nullptr ? entry->FindByGuid(GetPageFormsetGuid(page)) : nullptr;
    return formset != nullptr ? formset->FormSet : nullptr;
}

void BindVariable(uint32_t variableIndex, EFI_HII_HANDLE handle) {
    SETUP_VARIABLE_RECORD* variable = FindVariableRecord(variableIndex);
    if (variable == nullptr || variable->HiiHandle != nullptr) {
        return;
    }
    variable->HiiHandle = handle;
    if ((variable->Flags & VARIABLE_FLAG_NAME_VALUE) && variable->Name[0] == u'\0') {
        CopyText(variable->Name, TextView(GetHiiStringWithFallback(handle, variable->NameId)));
    }
}

// Turns the image's offsets into pointers to the formset's opcodes.
EFI_STATUS BindControl(SETUP_CONTROL_RECORD& control, const SETUP_CONTROL_RECORD& image, const FORMSET_ENTRY& formset) {
    control.HiiHandle = formset.HiiHandle;
    control.Opcode = formset.Package->At(image.OpcodeOffset);
    if (image.ConditionOffset != 0) {
        control.Condition = formset.Package->At(image.OpcodeOffset + static_cast<uint64_t>(image.ConditionOffset));
    }
    if (IsOpcode(control.Opcode, EFI_IFR_CHECKBOX_OP)) {
        control.Type = GetCheckboxControlType(control.Opcode);
    }
    BindVariable(control.VariableIndex, formset.HiiHandle);
    return (control.Flags & CONTROL_FLAG_REFRESH_ID) ? CreateRefreshIdEvent(control) : EFI_SUCCESS;
}

// Takes the image's pages into the tables. A formset that has changed is parsed in their place, and if it has another
// number of forms now, the pages behind it get other indexes than the image gave them.
class BuiltInPages {
public:
    EFI_STATUS Load() {
        if (!m_pages.Resize(gImagePages.size())) {
            return EFI_OUT_OF_RESOURCES;
        }
        if (gImagePages.empty()) {
            return AddPageRecord({}) != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
        }
        // The top page gets its controls when it is known where they lead.
        m_pages[TOP_PAGE_ID] = AddUnboundPage(gImagePages[TOP_PAGE_ID]);
        if (m_pages[TOP_PAGE_ID] == nullptr) {
            return EFI_OUT_OF_RESOURCES;
        }
        for (size_t i = TOP_PAGE_ID + 1; i < gImagePages.size(); ++i) {
            if (const EFI_STATUS status = LoadPage(i); EFI_ERROR(status)) {
                return status;
            }
        }
        Renumber();
        return FillTopPage();
    }

private:
    static SETUP_PAGE_RECORD* AddUnboundPage(const IMAGE_PAGE& image) {
        SETUP_PAGE_HEAD head = image.Record;
        head.HiiHandle = nullptr;
        return AddPageRecord(head);
    }

    static SETUP_CONTROL_RECORD* AddUnboundControl(SETUP_PAGE_RECORD& page, const SETUP_CONTROL_RECORD& image) {
        SETUP_CONTROL_RECORD* control = AddControlRecord(page, image);
        if (control != nullptr) {
            std::memcpy(control + 1, &image + 1, image.RecordSize() - sizeof(image));
            control->HiiHandle = nullptr;
            control->Opcode = nullptr;
            control->Condition = nullptr;
        }
        return control;
    }

    EFI_STATUS LoadPage(size_t imageIndex) {
        const IMAGE_PAGE& image = gImagePages[imageIndex];
        const FORMSET_ID_RECORD* id = FindFormsetIdRecord(image.Record.FormsetIndex);
        FORMSET_ENTRY* entry = id != nullptr ? FindFormsetEntry(*id, image.Record.FormId) : nullptr;
        if (entry != nullptr && HasChangedSinceBuild(*entry)) {
            const EFI_STATUS status = entry->Parsed ? EFI_SUCCESS : ParseFormset(*entry);
            return status == EFI_OUT_OF_RESOURCES ? status : EFI_SUCCESS;
        }

        SETUP_PAGE_RECORD* page = m_pages[imageIndex] = AddUnboundPage(image);
        if (page == nullptr) {
            return EFI_OUT_OF_RESOURCES;
        }
        if (entry == nullptr) {
            return EFI_SUCCESS;
        }
        // The package's other formsets are still parsed, unless the image gives their pages too.
        entry->Find(*id, image.Record.FormId)->Parsed = true;
        page->HiiHandle = entry->HiiHandle;
        for (const SETUP_CONTROL_RECORD* imageControl : image.Controls) {
            SETUP_CONTROL_RECORD* control = AddUnboundControl(*page, *imageControl);
            const EFI_STATUS status = control ? BindControl(*control, *imageControl, *entry) : EFI_OUT_OF_RESOURCES;
            if (EFI_ERROR(status)) {
                return status;
            }
        }
        return EFI_SUCCESS;
    }

    uint16_t RealPageId(uint16_t imageIndex, uint16_t ifMissing) const {
        if (imageIndex >= m_pages.size()) {
            return ifMissing;
        }
        if (m_pages[imageIndex] != nullptr) {
            return m_pages[imageIndex]->PageId;
        }
        const SETUP_PAGE_HEAD& dropped = gImagePages[imageIndex].Record;
        return FindPageByFormset(GetPageFormsetGuid(dropped), dropped.FormId).value_or(ifMissing);
    }

    void Renumber() {
        for (SETUP_PAGE_RECORD* page : m_pages) {
            if (page == nullptr || !IsPageInUse(*page)) {
                continue;
            }
            page->ParentPageId = RealPageId(page->ParentPageId, TOP_PAGE_ID);
            for (SETUP_CONTROL_RECORD* control : page->Controls) {
                control->TargetPageId = RealPageId(control->TargetPageId, NO_PAGE);
            }
        }
    }

    EFI_STATUS FillTopPage() {
        SETUP_PAGE_RECORD& top = *m_pages[TOP_PAGE_ID];
        const size_t parsedItems = top.Controls.size();
        for (const SETUP_CONTROL_RECORD* imageControl : gImagePages[TOP_PAGE_ID].Controls) {
            SETUP_CONTROL_RECORD* item = AddUnboundControl(top, *imageControl);
            if (item == nullptr) {
                return EFI_OUT_OF_RESOURCES;
            }
            item->Flags &= ~CONTROL_FLAG_VISIBLE;
            item->TargetPageId = RealPageId(item->TargetPageId, NO_PAGE);
            const SETUP_PAGE_RECORD* target = FindPageInUse(item->TargetPageId);
            const Opcode targetFormSet = target != nullptr ? FormSetOfPage(*target) : nullptr;
            if (item->Type == CONTROL_TYPE_REF && targetFormSet != nullptr) {
                const auto formSet = ReadOpcode<EFI_IFR_FORM_SET>(targetFormSet);
                item->HiiHandle = target->HiiHandle;
                item->Opcode = MakeTopPageRef(formSet.FormSetTitle, formSet.Help);
            }
        }
        std::rotate(top.Controls.begin(), top.Controls.begin() + parsedItems, top.Controls.end());
        return AddExtraTopPageItems();
    }

    static EFI_STATUS AddExtraTopPageItems() {
        for (const uint16_t formId : EXTRA_TOP_PAGE_FORMS) {
            const auto pageId = FindPageByFormset(SECURE_BOOT_SETUP_GUID, formId);
            if (!pageId) {
                continue;
            }
            const SETUP_PAGE_RECORD& page = *gPageTable[*pageId];
            const EFI_STATUS status = AddTopPageItem(page.HiiHandle, *pageId, MakeTopPageRef(page.Title, 0));
            if (EFI_ERROR(status)) {
                return status;
            }
        }
        return EFI_SUCCESS;
    }

    // By image index; null for a page that was dropped.
    PoolArray<SETUP_PAGE_RECORD*> m_pages;
};

// Binding writes into the records, and the next assembly must find the image as it was built.
EFI_STATUS CopyImageRecords() {
    for (const SETUP_VARIABLE_RECORD* variable : gImageVariables) {
        if (!AddVariableRecord(*variable)) {
            return EFI_OUT_OF_RESOURCES;
        }
    }
    for (const FORMSET_ID_RECORD* id : gImageFormsetIds) {
        if (!gFormsetIdTable.Append(*id)) {
            return EFI_OUT_OF_RESOURCES;
        }
    }
    return EFI_SUCCESS;
}

// A formset that cannot be parsed is left out; the others go on working.
EFI_STATUS ParseRemainingFormsets() {
    for (FORMSET_ENTRY& formset : gFormsetEntries) {
        if (formset.Parsed) {
            continue;
        }
        if (ParseFormset(formset) == EFI_OUT_OF_RESOURCES) {
            return EFI_OUT_OF_RESOURCES;
        }
    }
    return EFI_SUCCESS;
}

EFI_STATUS BuildTables() {
    EFI_STATUS status = RegisterPackageNotifications();
    if (!EFI_ERROR(status)) {
        status = CollectFormsetHandles();
    }
    if (!EFI_ERROR(status)) {
        StartSetupTables();
        status = CopyImageRecords();
    }
    if (!EFI_ERROR(status)) {
        status = BuiltInPages().Load();
    }
    if (!EFI_ERROR(status)) {
        status = ParseRemainingFormsets();
    }
    return EFI_ERROR(status) ? status : ResizeValueCaches(GetVariableCount());
}

} // namespace

EFI_STATUS AssembleSetupData() {
    ResetSetupDataTables();
    if (const EFI_STATUS status = BuildTables(); EFI_ERROR(status)) {
        ResetSetupDataTables();
        return status;
    }
    ResolveAllRefTargets();
    PublishDynamicPageCount();
    return EFI_SUCCESS;
}

EFI_STATUS OpenSetupForms() {
    EFI_STATUS status = AssembleSetupData();
    if (!EFI_ERROR(status)) {
        InvokeCallbackForAllQuestions(CALLBACK_ACTION_FORM_OPEN);
        status = InitializeDefaultValueCaches();
    }
    if (!EFI_ERROR(status)) {
        status = LoadCurrentValueCache(&gStdDefaultsCache);
    }
    if (!EFI_ERROR(status)) {
        InvokeCallbackForAllQuestions(CALLBACK_ACTION_RETRIEVE);
    }
    FreeStoredValueCopy();
    return status;
}

void ResetSetupDataTables() {
    UnregisterPackageNotifications();
    DropPackageChanges();
    CloseRefreshEvents();
    ResetOptionNameTokens();
    FreeSetupRecords();
    gFormsetEntries.Reset();
    // The next assembly may give the indexes behind the image's to other variables.
    ResizeValueCaches(GetVariableCount());
}
