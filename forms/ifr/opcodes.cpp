#include "forms/ifr/opcodes.h"

Opcode NextOpcode(Opcode opcode) {
    if (opcode == nullptr) {
        return nullptr;
    }
    const auto next = reinterpret_cast<Opcode>(OpcodeBytes(opcode).data() + opcode->Length);
    return next->Length >= sizeof(EFI_IFR_OP_HEADER) ? next : nullptr;
}

Opcode FindScopeEnd(Opcode opcode) {
    size_t depth = 0;
    for (; opcode != nullptr; opcode = NextOpcode(opcode)) {
        if (OpensScope(opcode)) {
            ++depth;
        } else if (depth > 0 && opcode->OpCode == EFI_IFR_END_OP) {
            --depth;
        }
        if (depth == 0) {
            break;
        }
    }
    return opcode;
}

Opcode SkipScope(Opcode opcode) {
    return NextOpcode(FindScopeEnd(opcode));
}

std::span<const uint8_t> ScopeBytes(Opcode opcode) {
    Opcode last = FindScopeEnd(opcode);
    if (last == nullptr) {
        for (last = opcode; NextOpcode(last) != nullptr;) {
            last = NextOpcode(last);
        }
    }
    return {OpcodeBytes(opcode).data(), OpcodeBytes(last).data() + last->Length};
}

ScopeOf::Iterator::Iterator(Opcode opcode) : m_opcode(opcode) {
    if (m_opcode != nullptr) {
        ++*this;
    }
}

ScopeOf::Iterator& ScopeOf::Iterator::operator++() {
    if (OpensScope(m_opcode)) {
        ++m_depth;
    }
    m_opcode = NextOpcode(m_opcode);
    if (IsOpcode(m_opcode, EFI_IFR_END_OP) && --m_depth == 0) {
        m_opcode = nullptr;
    }
    return *this;
}

Opcode FindInScope(Opcode owner, EFI_IFR_OPCODE code) {
    for (Opcode inner : ScopeOf(owner)) {
        if (inner->OpCode == code) {
            return inner;
        }
    }
    return nullptr;
}

bool IsQuestion(Opcode opcode) {
    return IsAnyOpcode(opcode, EFI_IFR_ONE_OF_OP, EFI_IFR_CHECKBOX_OP, EFI_IFR_NUMERIC_OP, EFI_IFR_PASSWORD_OP,
                       EFI_IFR_ACTION_OP, EFI_IFR_REF_OP, EFI_IFR_DATE_OP, EFI_IFR_TIME_OP, EFI_IFR_STRING_OP,
                       EFI_IFR_ORDERED_LIST_OP);
}

bool IsCondition(Opcode opcode) {
    return IsAnyOpcode(opcode, EFI_IFR_SUPPRESS_IF_OP, EFI_IFR_GRAY_OUT_IF_OP, EFI_IFR_DISABLE_IF_OP);
}

bool IsCheck(Opcode opcode) {
    return IsAnyOpcode(opcode, EFI_IFR_INCONSISTENT_IF_OP, EFI_IFR_NO_SUBMIT_IF_OP);
}

bool IsForm(Opcode opcode) {
    return IsAnyOpcode(opcode, EFI_IFR_FORM_OP, EFI_IFR_FORM_MAP_OP);
}

EnclosingScopes::EnclosingScopes(Opcode start, Opcode target) {
    size_t depth = 0;
    Opcode opcode = start;
    for (; opcode != nullptr && opcode < target; opcode = NextOpcode(opcode)) {
        if (OpensScope(opcode)) {
            if (depth < m_scopes.size()) {
                m_scopes[depth] = opcode;
            }
            ++depth;
        } else if (depth > 0 && opcode->OpCode == EFI_IFR_END_OP) {
            --depth;
        }
    }
    m_count = opcode == target && depth <= m_scopes.size() ? depth : 0;
}

bool OpcodeBuffer::Append(std::span<const uint8_t> bytes) {
    constexpr size_t headerSize = sizeof(EFI_IFR_OP_HEADER);
    if (!m_bytes.Resize(m_size + bytes.size() + headerSize) || !m_startsOpcode.Resize(m_size + bytes.size())) {
        return false;
    }
    while (bytes.size() >= headerSize) {
        const size_t length = reinterpret_cast<Opcode>(bytes.data())->Length;
        if (length < headerSize || length > bytes.size()) {
            break;
        }
        std::memcpy(m_bytes.data() + m_size, bytes.data(), length);
        m_startsOpcode[m_size] = true;
        m_size += length;
        bytes = bytes.subspan(length);
    }
    return true;
}

Opcode OpcodeBuffer::At(size_t offset) const {
    return offset < m_size && m_startsOpcode[offset] ? reinterpret_cast<Opcode>(m_bytes.data() + offset) : nullptr;
}

size_t OpcodeBuffer::OffsetOf(Opcode opcode) const {
    return static_cast<size_t>(reinterpret_cast<const uint8_t*>(opcode) - m_bytes.data());
}
