#pragma once

// The formsets of the HII database that setup works on, each with a private copy of its forms package.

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

// A package may hold several formsets. The entry stands for the package's handle and describes its first formset,
// the one whose class, subclass and forms decide which built-in pages it takes.
struct FORMSET_ENTRY {
    std::optional<FormsPackage> Package; // nothing while the formset is removed
    EFI_HII_HANDLE HiiHandle = nullptr;
    uint16_t Class = 0;
    uint16_t Subclass = 0;
    PoolArray<uint16_t> FormIds;
    bool Parsed = false;
    uint16_t CountedFormsets = 0; // how many of the package's formsets "DynamicPageCount" counts

    Opcode FormSet() const { return Package ? Package->FormSet() : nullptr; }
    FORMSET_ID_RECORD Id() const { return {ReadOpcodeGuid(FormSet()), Class, Subclass}; }
};

extern PoolArray<FORMSET_ENTRY> gFormsetEntries;

// The formset's GUID, and its class and subclass from the GUID opcodes in its scope.
FORMSET_ID_RECORD ReadFormsetId(Opcode formSet);

// The first forms package of a package list.
std::optional<FormsPackage> ExportFormsPackage(EFI_HII_HANDLE handle);

// Gives the entry this package and reads the formset's class, subclass and form ids from it.
EFI_STATUS LoadFormsetEntry(FORMSET_ENTRY& entry, FormsPackage package);

// Fills gFormsetEntries from the whole database, or from the handles of the running SendForm.
EFI_STATUS CollectFormsetHandles();

// Null when there is no such formset or it has been removed. Valid until gFormsetEntries grows.
FORMSET_ENTRY* FindFormsetByHandle(EFI_HII_HANDLE handle);
FORMSET_ENTRY* FindFormsetEntry(const FORMSET_ID_RECORD& id, uint16_t formId);
// Also finds the entry of a formset that has been removed.
FORMSET_ENTRY* FindEntryOfHandle(EFI_HII_HANDLE handle);

// Whether the build made pages for a formset with this GUID.
bool IsBuiltInFormset(const EFI_GUID& guid);
