#pragma once

#include <optional>

#include "core/setup_data/records.h"
#include "forms/ifr/opcodes.h"

// Maps the varstores of the formset being parsed to engine variables, which it adds as needed. Every routine answers
// false only when memory runs out.
class VarStoreMap {
public:
    VarStoreMap(EFI_HII_HANDLE handle, const EFI_GUID& formsetGuid) : m_handle(handle), m_formsetGuid(formsetGuid) {}

    // Makes sure that a variable "Setup" exists under the formset's GUID.
    [[nodiscard]] bool AddSetupVariable() const;

    // Takes note of a VARSTORE, VARSTORE_NAME_VALUE or VARSTORE_EFI, and passes over any other opcode.
    [[nodiscard]] bool ParseVarStoreOpcode(Opcode opcode);

    // Gives a question its variable. Each name of a name/value varstore is a variable of its own. A value of `size`
    // bytes without a varstore gets a place in the formset's scratch variable, which is never stored.
    [[nodiscard]] bool FindQuestionVariable(SETUP_CONTROL_RECORD& question, uint16_t size);

private:
    struct VARSTORE_MAP_ENTRY {
        uint16_t VarStoreId;
        uint32_t VariableIndex;
    };

    std::optional<uint32_t> BindBufferVariable(const SETUP_VARIABLE_RECORD& declared) const;
    std::optional<uint32_t> BindNameValueVariable(const SETUP_VARIABLE_RECORD& declared) const;
    bool AssignScratchSpace(SETUP_CONTROL_RECORD& question, uint16_t size);

    EFI_HII_HANDLE m_handle;
    EFI_GUID m_formsetGuid;
    PoolArray<VARSTORE_MAP_ENTRY> m_entries;
    std::optional<uint32_t> m_scratchVariable;
};
