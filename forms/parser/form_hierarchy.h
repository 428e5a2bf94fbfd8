#pragma once

#include "core/setup_data/records.h"
#include "forms/ifr/opcodes.h"

// The forms of one formset: which page shows each, and which page the user returns to from it.
class FormHierarchy {
public:
    [[nodiscard]] bool Add(Opcode form, SETUP_PAGE_RECORD& page);

    // TOP_PAGE_ID for a form that the formset does not have.
    uint16_t GetFormPageId(uint16_t formId) const;

    // The first form is the root. Any other hangs under the last form that refers to it, or else under the root.
    void LinkParents(const EFI_GUID& formsetGuid);

    struct Form {
        Opcode opcode;
        SETUP_PAGE_RECORD* page;
        size_t parent; // an index into Forms()
    };
    std::span<const Form> Forms() const { return m_forms; }

private:
    // The number of forms when there is no such form.
    size_t IndexOf(uint16_t formId) const;
    void AdoptReferencedForms(size_t holder, const EFI_GUID& formsetGuid);
    bool ReachesRoot(size_t index) const;

    PoolArray<Form> m_forms;
};
