#pragma once

// The formsets of the HII database that setup works on, each with a private copy of its forms package.

#include <algorithm>
#include <optional>

#include "core/setup_data/records.h"
#include "forms/ifr/opcodes.h"

// A copy of a forms package that starts with a FORM_SET, cut short at the first damaged opcode.
class FormsPackage {
public:
    // `package` starts with the package header. Nothing for another kind of package or when memory runs out.
    static std::optional<FormsPackage> FromBytes(std::span<const uint8_t> package);

    Opcode FormSet() const { return m_opcodes.At(0); }
    // The length that the package header gives.
    uint32_t Length() const { return m_length; }
    // The opcode at an offset from the package header; null when none starts there.
    Opcode At(size_t offset) const;

private:
    OpcodeBuffer m_opcodes;
    uint32_t m_length = 0;
};

// One FORM_SET of a package: its identity, its forms, and whether its pages are in the tables yet.
struct PACKAGE_FORMSET {
    Opcode FormSet = nullptr;
    FORMSET_ID_RECORD Id{};
    PoolArray<uint16_t> FormIds;
    bool Parsed = false; // its pages were bound from the image or parsed

    bool HasForm(uint16_t formId) const { return std::find(FormIds.begin(), FormIds.end(), formId) != FormIds.end(); }
};

// The entry stands for a package's handle and describes each FORM_SET of its forms package, in order. The first one
// is the formset that the handle stands for where one is needed.
struct FORMSET_ENTRY {
    std::optional<FormsPackage> Package; // nothing while the formset is removed
    EFI_HII_HANDLE HiiHandle = nullptr;
    PoolArray<PACKAGE_FORMSET> Formsets;
    bool Parsed = false;          // every formset of the package is in the tables
    uint16_t CountedFormsets = 0; // how many of the package's formsets "DynamicPageCount" counts

    Opcode FormSet() const { return Package ? Package->FormSet() : nullptr; }
    // The package's formset of that identity that has this form, or null.
    PACKAGE_FORMSET* Find(const FORMSET_ID_RECORD& id, uint16_t formId);
    // The package's formset with that GUID, or null.
    const PACKAGE_FORMSET* FindByGuid(const EFI_GUID& guid) const;
};

extern PoolArray<FORMSET_ENTRY> gFormsetEntries;

// The formset's GUID, and its class and subclass from the GUID opcodes in its scope.
FORMSET_ID_RECORD ReadFormsetId(Opcode formSet);

// The first forms package of a package list.
std::optional<FormsPackage> ExportFormsPackage(EFI_HII_HANDLE handle);

// Gives the entry this package and reads the GUID, class, subclass and form ids of each of its formsets.
EFI_STATUS LoadFormsetEntry(FORMSET_ENTRY& entry, FormsPackage package);

// Fills gFormsetEntries from the whole database, or from the handles of the running SendForm.
EFI_STATUS CollectFormsetHandles();

// Null when there is no such formset or it has been removed. Valid until gFormsetEntries grows.
FORMSET_ENTRY* FindFormsetByHandle(EFI_HII_HANDLE handle);
// The entry whose package has a formset of that identity with this form.
FORMSET_ENTRY* FindFormsetEntry(const FORMSET_ID_RECORD& id, uint16_t formId);
// Also finds the entry of a formset that has been removed.
FORMSET_ENTRY* FindEntryOfHandle(EFI_HII_HANDLE handle);

// Whether the build made pages for a formset with this GUID.
bool IsBuiltInFormset(const EFI_GUID& guid);
