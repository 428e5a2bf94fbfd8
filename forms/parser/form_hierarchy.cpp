#include "forms/parser/form_hierarchy.h"

#include "forms/formsets/setup_tables.h"

namespace {

constexpr size_t ROOT = 0;

} // namespace

bool FormHierarchy::Add(Opcode form, SETUP_PAGE_RECORD& page) {
    return m_forms.Append({form, &page, ROOT});
}

size_t FormHierarchy::IndexOf(uint16_t formId) const {
    const auto hasId = [&](const Form& form) { return form.page->FormId == formId; };
    return static_cast<size_t>(std::find_if(m_forms.begin(), m_forms.end(), hasId) - m_forms.begin());
}

uint16_t FormHierarchy::GetFormPageId(uint16_t formId) const {
    const size_t index = IndexOf(formId);
    return index < m_forms.size() ? m_forms[index].page->PageId : TOP_PAGE_ID;
}

void FormHierarchy::AdoptReferencedForms(size_t holder, const EFI_GUID& formsetGuid) {
    for (Opcode inner : ScopeOf(m_forms[holder].opcode)) {
        if (inner->OpCode != EFI_IFR_REF_OP) {
            continue;
        }
        const auto ref = ReadOpcode<EFI_IFR_REF>(inner);
        const EFI_GUID targetFormset = ref.FormSetId;
        const bool staysInFormset = targetFormset == EFI_GUID{} || targetFormset == formsetGuid;
        const size_t target = IndexOf(ref.FormId);
        if (ref.Prompt != 0 && staysInFormset && target < m_forms.size() && target != ROOT && target != holder) {
            m_forms[target].parent = holder;
        }
    }
}

bool FormHierarchy::ReachesRoot(size_t index) const {
    for (size_t steps = 0; index != ROOT && steps < m_forms.size(); ++steps) {
        index = m_forms[index].parent;
    }
    return index == ROOT;
}

void FormHierarchy::LinkParents(const EFI_GUID& formsetGuid) {
    for (size_t i = 0; i < m_forms.size(); ++i) {
        AdoptReferencedForms(i, formsetGuid);
    }
    for (size_t i = ROOT + 1; i < m_forms.size(); ++i) {
        // Forms that refer to each other would otherwise leave the user no way out.
        if (!ReachesRoot(i)) {
            m_forms[i].parent = ROOT;
        }
        m_forms[i].page->ParentPageId = m_forms[m_forms[i].parent].page->PageId;
    }
}
