#pragma once

// Safe walking and reading of IFR opcodes.
//
// Every run of opcodes that the engine keeps (see OpcodeBuffer) is well-formed and ends in a header of length 0, so a
// bare opcode pointer is enough to walk on without leaving the buffer.

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "platform/pool.h"
#include "platform/uefi/ifr.h"

using Opcode = const EFI_IFR_OP_HEADER*;

inline std::span<const uint8_t> OpcodeBytes(Opcode opcode) {
    return {reinterpret_cast<const uint8_t*>(opcode), opcode->Length};
}

inline bool IsOpcode(Opcode opcode, EFI_IFR_OPCODE code) {
    return opcode != nullptr && opcode->OpCode == code;
}

template <typename... Codes>
bool IsAnyOpcode(Opcode opcode, Codes... codes) {
    return (IsOpcode(opcode, codes) || ...);
}

// An END closes a scope even if its own scope bit is set.
inline bool OpensScope(Opcode opcode) {
    return opcode != nullptr && opcode->Scope && opcode->OpCode != EFI_IFR_END_OP;
}

// The field at `offset`; whatever lies beyond the opcode's length reads as 0.
template <typename Field>
Field ReadOpcodeField(Opcode opcode, size_t offset) {
    Field field{};
    if (opcode != nullptr && offset < opcode->Length) {
        std::memcpy(&field, OpcodeBytes(opcode).data() + offset, std::min(sizeof(Field), opcode->Length - offset));
    }
    return field;
}

// The opcode as one of the EFI_IFR_* records; whatever lies beyond its length reads as 0.
template <typename Record>
Record ReadOpcode(Opcode opcode) {
    return ReadOpcodeField<Record>(opcode, 0);
}

// The GUID right behind the header of a FORM_SET, VARSTORE, GUID or REFRESH_ID.
inline EFI_GUID ReadOpcodeGuid(Opcode opcode) {
    return ReadOpcodeField<EFI_GUID>(opcode, sizeof(EFI_IFR_OP_HEADER));
}

// What follows the fixed part `Record` within the opcode: a name, a value or a list.
template <typename Record>
std::span<const uint8_t> OpcodeTail(Opcode opcode) {
    return OpcodeBytes(opcode).subspan(std::min<size_t>(sizeof(Record), opcode->Length));
}

// The opcode that follows in the buffer, which is the first of the scope if there is one; null at the buffer's end.
Opcode NextOpcode(Opcode opcode);
// The END that closes the opcode's scope; the opcode itself without a scope; null when the scope is never closed.
Opcode FindScopeEnd(Opcode opcode);
// The opcode that follows this one and its whole scope; null at the buffer's end.
Opcode SkipScope(Opcode opcode);

// The opcode and its whole scope.
std::span<const uint8_t> ScopeBytes(Opcode opcode);

// Every opcode inside a scope at any depth, without the closing END: `for (Opcode inner : ScopeOf(question))`.
class ScopeOf {
public:
    class Iterator {
    public:
        explicit Iterator(Opcode opcode);
        Opcode operator*() const { return m_opcode; }
        Iterator& operator++();
        bool operator!=(std::nullptr_t) const { return m_opcode != nullptr; }

    private:
        Opcode m_opcode;
        size_t m_depth = 0;
    };

    explicit ScopeOf(Opcode owner) : m_owner(owner) {}
    Iterator begin() const { return Iterator(OpensScope(m_owner) ? m_owner : nullptr); }
    std::nullptr_t end() const { return nullptr; }

private:
    Opcode m_owner;
};

// The first opcode of that kind anywhere inside the owner's scope, or null.
Opcode FindInScope(Opcode owner, EFI_IFR_OPCODE code);

// ONE_OF, CHECKBOX, NUMERIC, PASSWORD, ACTION, REF, DATE, TIME, STRING and ORDERED_LIST.
bool IsQuestion(Opcode opcode);
// SUPPRESS_IF, GRAY_OUT_IF and DISABLE_IF: conditions that stand around statements.
bool IsCondition(Opcode opcode);
// INCONSISTENT_IF and NO_SUBMIT_IF: conditions that stand inside a question.
bool IsCheck(Opcode opcode);
// FORM and FORM_MAP.
bool IsForm(Opcode opcode);

// The opcodes from `start` on whose scopes hold `target`, outermost first. None when they nest too deeply.
class EnclosingScopes {
public:
    EnclosingScopes(Opcode start, Opcode target);
    const Opcode* begin() const { return m_scopes.data(); }
    const Opcode* end() const { return m_scopes.data() + m_count; }

private:
    static constexpr size_t MAX_DEPTH = 50;
    std::array<Opcode, MAX_DEPTH> m_scopes;
    size_t m_count;
};

// Owns a run of opcodes and keeps it well-formed and terminated. Appending may move the opcodes.
class OpcodeBuffer {
public:
    // Appends the opcodes of `bytes`, up to the first whose length is below 2 or reaches past the end.
    [[nodiscard]] bool Append(std::span<const uint8_t> bytes);

    // Appends one EFI_IFR_* record, whose header's length is filled in here.
    template <typename Record>
    [[nodiscard]] bool AppendRecord(Record record, size_t length = sizeof(Record)) {
        record.Header.Length = static_cast<uint8_t>(length);
        return Append({reinterpret_cast<const uint8_t*>(&record), length});
    }

    std::span<const uint8_t> Bytes() const { return {m_bytes.data(), m_size}; }
    // The opcode that starts at `offset`; null when none starts there.
    Opcode At(size_t offset) const;
    size_t OffsetOf(Opcode opcode) const;

    // Lets `edit` change one of the buffer's opcodes as a `Record`; fields that the opcode is too short for are lost.
    template <typename Record, typename Edit>
    void Modify(Opcode opcode, Edit edit) {
        auto record = ReadOpcode<Record>(opcode);
        edit(record);
        std::memcpy(m_bytes.data() + OffsetOf(opcode), &record, std::min<size_t>(sizeof(Record), opcode->Length));
    }

private:
    PoolBytes m_bytes;
    PoolArray<bool> m_startsOpcode;
    size_t m_size = 0;
};
