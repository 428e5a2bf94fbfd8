#pragma once

#include <optional>

#include "forms/ifr/opcodes.h"

struct SETUP_CONTROL_RECORD;

// One row expanded from a special control: a copy of the record with private, editable copies of its conditions and
// its opcode. The record keeps its address when the ControlCopy is moved.
class ControlCopy {
public:
    // Nothing for a control without opcode or condition, and when memory runs out.
    static std::optional<ControlCopy> Make(const SETUP_CONTROL_RECORD& control);

    SETUP_CONTROL_RECORD& Record() const { return *m_record; }

    // Changes the value that the special condition compares with, which GetSpecialControlId then answers.
    void SetSpecialId(uint16_t id);
    // These change the opcode and the record alike.
    void SetPrompt(EFI_STRING_ID prompt);
    void SetHelp(EFI_STRING_ID help);
    void SetVarStoreOffset(uint16_t offset);

    // Replaces what the question's scope holds; false, with nothing changed, when memory runs out.
    [[nodiscard]] bool ReplaceScope(const OpcodeBuffer& contents);

private:
    void Adopt(OpcodeBuffer opcodes, size_t opcodeOffset);

    PoolPtr<SETUP_CONTROL_RECORD> m_record;
    OpcodeBuffer m_opcodes;
};
