#include "forms/controls/control_copy.h"

#include "core/setup_data/records.h"
#include "forms/controls/special_controls.h"

std::optional<ControlCopy> ControlCopy::Make(const SETUP_CONTROL_RECORD& control) {
    if (control.Opcode == nullptr || control.Condition == nullptr || control.Condition >= control.Opcode) {
        return std::nullopt;
    }
    const std::span<const uint8_t> conditions(OpcodeBytes(control.Condition).data(),
                                              OpcodeBytes(control.Opcode).data());
    ControlCopy copy;
    OpcodeBuffer opcodes;
    copy.m_record.reset(static_cast<SETUP_CONTROL_RECORD*>(AllocateZeroedBuffer(control.RecordSize())));
    if (!copy.m_record || !opcodes.Append(conditions) || !opcodes.Append(ScopeBytes(control.Opcode))) {
        return std::nullopt;
    }
    std::memcpy(copy.m_record.get(), &control, control.RecordSize());
    copy.Adopt(std::move(opcodes), conditions.size());
    return copy;
}

void ControlCopy::Adopt(OpcodeBuffer opcodes, size_t opcodeOffset) {
    m_opcodes = std::move(opcodes);
    m_record->Condition = m_opcodes.At(0);
    m_record->Opcode = m_opcodes.At(opcodeOffset);
}

void ControlCopy::SetSpecialId(uint16_t id) {
    const Opcode comparison = FindSpecialControlCondition(*m_record).Comparison;
    if (IsOpcode(comparison, EFI_IFR_EQ_ID_VAL_OP)) {
        m_opcodes.Modify<EFI_IFR_EQ_ID_VAL>(comparison, [&](auto& test) { test.Value = id; });
    } else if (comparison != nullptr) {
        m_opcodes.Modify<EFI_IFR_EQ_ID_VAL_LIST>(comparison, [&](auto& test) { test.FirstValue = id; });
    }
}

void ControlCopy::SetPrompt(EFI_STRING_ID prompt) {
    m_record->Prompt = prompt;
    m_opcodes.Modify<EFI_IFR_STATEMENT_HEADER>(m_record->Opcode, [&](auto& statement) { statement.Prompt = prompt; });
}

void ControlCopy::SetHelp(EFI_STRING_ID help) {
    m_record->Help = help;
    m_opcodes.Modify<EFI_IFR_STATEMENT_HEADER>(m_record->Opcode, [&](auto& statement) { statement.Help = help; });
}

void ControlCopy::SetVarStoreOffset(uint16_t offset) {
    m_opcodes.Modify<EFI_IFR_QUESTION_HEADER>(m_record->Opcode,
                                              [&](auto& question) { question.VarStoreInfo = offset; });
}

bool ControlCopy::ReplaceScope(const OpcodeBuffer& contents) {
    static constexpr uint8_t end[] = {EFI_IFR_END_OP, sizeof(EFI_IFR_OP_HEADER)};
    const size_t opcodeOffset = m_opcodes.OffsetOf(m_record->Opcode);
    OpcodeBuffer opcodes;
    if (!opcodes.Append(m_opcodes.Bytes().first(opcodeOffset + m_record->Opcode->Length)) ||
        !opcodes.Append(contents.Bytes()) || !opcodes.Append(end)) {
        return false;
    }
    opcodes.Modify<EFI_IFR_OP_HEADER>(opcodes.At(opcodeOffset), [](auto& header) { header.Scope = 1; });
    Adopt(std::move(opcodes), opcodeOffset);
    return true;
}
