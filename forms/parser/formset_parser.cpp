#include "forms/parser/formset_parser.h"

#include "core/setup_data/setup_data.h"
#include "core/variables/dynamic_formsets.h"
#include "forms/browser/form_browser.h"
#include "forms/formsets/setup_tables.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/parser/form_parser.h"
#include "platform/bytes.h"

namespace {

bool IsOfShownClass(Opcode formSet) {
    const EFI_GUID classGuid = ReadOpcode<EFI_IFR_FORM_SET>(formSet).ClassGuid;
    return classGuid == EFI_HII_PLATFORM_SETUP_FORMSET_GUID || classGuid == EFI_HII_DRIVER_HEALTH_FORMSET_GUID;
}

// The title is that of the standard method, else that of the first. False when the map has no method.
bool ReadFormMap(Opcode formMap, SETUP_PAGE_HEAD& page) {
    const ByteSpan methods = OpcodeTail<EFI_IFR_FORM_MAP>(formMap);
    size_t offset = 0;
    for (; const auto method = ReadAt<EFI_IFR_FORM_MAP_METHOD>(methods, offset); offset += sizeof(*method)) {
        const EFI_GUID identifier = method->MethodIdentifier;
        if (identifier == EFI_HII_STANDARD_FORM_GUID) {
            page.Title = method->MethodTitle;
            page.Flags |= PAGE_FLAG_STANDARD_MAP;
            return true;
        }
        if (offset == 0) {
            page.Title = method->MethodTitle;
        }
    }
    return offset != 0;
}

// Keeping the index keeps valid whatever leads to the page: other formsets' REFs, the front end's history.
SETUP_PAGE_RECORD* ReusePageSlot(const SETUP_PAGE_HEAD& head) {
    for (SETUP_PAGE_RECORD* page : gPageTable) {
        if (page->PageId != TOP_PAGE_ID && !IsPageInUse(*page) && page->FormId == head.FormId &&
            page->FormsetIndex == head.FormsetIndex) {
            const uint16_t pageId = page->PageId;
            static_cast<SETUP_PAGE_HEAD&>(*page) = head;
            page->PageId = pageId;
            return page;
        }
    }
    return nullptr;
}

// One formset of a package. Each has its own variables, form hierarchy and item on the top page.
class FormsetParser {
public:
    FormsetParser(const FORMSET_ENTRY& entry, Opcode formSet)
        : m_entry(entry), m_formSet(formSet), m_id(ReadFormsetId(formSet)), m_guid(m_id.Guid),
          m_varStores(entry.HiiHandle, m_guid) {}

    EFI_STATUS Parse() {
        const auto formsetIndex = FindOrAddFormsetIdRecord(m_id);
        if (!formsetIndex || !m_varStores.AddSetupVariable()) {
            return EFI_OUT_OF_RESOURCES;
        }
        // All pages come first, since a REF may lead to a form further on. Those before a damaged form are kept.
        const EFI_STATUS outlineStatus = ReadOutline(*formsetIndex);
        const auto forms = m_hierarchy.Forms();
        if (forms.empty()) {
            return EFI_ERROR(outlineStatus) ? outlineStatus : EFI_ABORTED;
        }
        m_hierarchy.LinkParents(m_guid);
        const bool isListed = IsBuiltInFormset(m_guid) || ListRootPage(*forms.front().page);

        EFI_STATUS status = AddTopPageItem(m_entry.HiiHandle, forms.front().page->PageId, nullptr);
        for (size_t i = 0; i < forms.size() && !EFI_ERROR(status); ++i) {
            status = ParseFormOpcodes(forms[i].opcode, m_formConditions[i], *forms[i].page, m_hierarchy, m_varStores);
        }
        if (EFI_ERROR(status) || EFI_ERROR(outlineStatus)) {
            return EFI_ERROR(status) ? status : outlineStatus;
        }
        return isListed ? EFI_SUCCESS : EFI_ABORTED;
    }

private:
    // Reads what stands outside the forms, and makes an empty page for each form.
    EFI_STATUS ReadOutline(uint16_t formsetIndex) {
        const Opcode end = FindScopeEnd(m_formSet);
        Opcode condition = nullptr;
        Opcode conditionEnd = nullptr;
        Opcode opcode = OpensScope(m_formSet) ? NextOpcode(m_formSet) : nullptr;
        for (; opcode != nullptr && opcode != end; opcode = IsForm(opcode) ? SkipScope(opcode) : NextOpcode(opcode)) {
            if (opcode == conditionEnd) {
                condition = nullptr;
            } else if (condition == nullptr && IsCondition(opcode) && OpensScope(opcode)) {
                condition = opcode;
                conditionEnd = FindScopeEnd(opcode);
            } else if (IsForm(opcode)) {
                if (const EFI_STATUS status = AddPage(opcode, condition, formsetIndex); EFI_ERROR(status)) {
                    return status;
                }
            } else if (!m_varStores.ParseVarStoreOpcode(opcode)) {
                return EFI_OUT_OF_RESOURCES;
            }
        }
        return EFI_SUCCESS;
    }

    EFI_STATUS AddPage(Opcode form, Opcode condition, uint16_t formsetIndex) {
        SETUP_PAGE_HEAD head{};
        head.HiiHandle = m_entry.HiiHandle;
        head.FormsetIndex = formsetIndex;
        head.FormId = ReadOpcode<EFI_IFR_FORM>(form).FormId;
        head.Title = GetTitleToken(form);
        if (form->OpCode == EFI_IFR_FORM_MAP_OP && !ReadFormMap(form, head)) {
            return EFI_INVALID_PARAMETER;
        }
        SETUP_PAGE_RECORD* page = ReusePageSlot(head);
        if (page == nullptr) {
            page = AddPageRecord(head);
        }
        const bool added = page != nullptr && m_formConditions.Append(condition) && m_hierarchy.Add(form, *page);
        return added ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
    }

    // Decides how the user reaches a formset that the build did not know. False when only the driver-health view does.
    bool ListRootPage(SETUP_PAGE_RECORD& root) const {
        const bool isHealth = m_guid == EFI_HII_DRIVER_HEALTH_FORMSET_GUID;
        const bool isOrdinary = !isHealth && m_guid != EFI_HII_USER_CREDENTIAL_FORMSET_GUID;
        root.Title = GetTitleToken(m_formSet);
        if (!gSendFormHandles.empty()) {
            const bool isRequested = gSendFormFormsetGuid ? *gSendFormFormsetGuid == m_guid : isOrdinary;
            root.Flags |= isRequested ? 0 : PAGE_FLAG_NOT_IN_MENU;
            return true;
        }
        root.Flags |= PAGE_FLAG_NOT_IN_MENU;
        if (isOrdinary) {
            root.Flags |= PAGE_FLAG_DYNAMIC;
            root.ParentPageId = gDynamicPagesParent;
        }
        return !isHealth;
    }

    const FORMSET_ENTRY& m_entry;
    Opcode m_formSet;
    FORMSET_ID_RECORD m_id;
    EFI_GUID m_guid;
    VarStoreMap m_varStores;
    FormHierarchy m_hierarchy;
    PoolArray<Opcode> m_formConditions; // the outermost condition around each form, or null
};

} // namespace

EFI_STATUS ParseFormset(FORMSET_ENTRY& entry) {
    entry.Parsed = true;
    entry.CountedFormsets = 0;
    EFI_STATUS result = EFI_SUCCESS;
    for (PACKAGE_FORMSET& formset : entry.Formsets) {
        // One whose pages the image gave is there already.
        if (formset.Parsed) {
            continue;
        }
        const Opcode formSet = formset.FormSet;
        // A formset of a class that setup does not show ends the walk; those before it stay.
        if (!IsOfShownClass(formSet)) {
            return EFI_ABORTED;
        }
        formset.Parsed = true;
        const EFI_STATUS status = FormsetParser(entry, formSet).Parse();
        if (status == EFI_SUCCESS && !IsBuiltInFormset(formset.Id.Guid)) {
            ++entry.CountedFormsets;
        } else if (status == EFI_ABORTED) {
            result = status;
        } else if (EFI_ERROR(status)) {
            return status;
        }
    }
    return result;
}
