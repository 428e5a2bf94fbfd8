#include "forms/parser/varstores.h"

#include "core/setup_data/setup_data.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_indexes.h"
#include "forms/controls/control_values.h"
#include "forms/formsets/setup_tables.h"
#include "platform/text.h"
#include "platform/variables.h"

namespace {

constexpr uint32_t VARSTORE_KIND_FLAGS = VARIABLE_FLAG_EFI_VARSTORE | VARIABLE_FLAG_NAME_VALUE;

template <typename Predicate>
std::optional<uint32_t> FindVariable(const EFI_GUID& guid, Predicate matches) {
    for (uint32_t index = 0; index < GetVariableCount(); ++index) {
        if (gVariableTable[index]->Guid == guid && matches(index, *gVariableTable[index])) {
            return index;
        }
    }
    return std::nullopt;
}

template <typename Record>
SETUP_VARIABLE_RECORD ReadNamedVarStore(Opcode opcode) {
    const auto varStore = ReadOpcode<Record>(opcode);
    const auto name = OpcodeTail<Record>(opcode);
    SETUP_VARIABLE_RECORD variable{};
    variable.Guid = varStore.Guid;
    variable.VarStoreId = varStore.VarStoreId;
    variable.Size = varStore.Size;
    CopyText(variable.Name, BoundedText(std::span(reinterpret_cast<const char*>(name.data()), name.size())));
    return variable;
}

std::optional<SETUP_VARIABLE_RECORD> ReadVarStore(Opcode opcode) {
    SETUP_VARIABLE_RECORD variable{};
    switch (opcode->OpCode) {
    case EFI_IFR_VARSTORE_OP:
        return ReadNamedVarStore<EFI_IFR_VARSTORE>(opcode);
    case EFI_IFR_VARSTORE_EFI_OP:
        variable = ReadNamedVarStore<EFI_IFR_VARSTORE_EFI>(opcode);
        variable.Attributes = ReadOpcode<EFI_IFR_VARSTORE_EFI>(opcode).Attributes;
        variable.Flags = VARIABLE_FLAG_EFI_VARSTORE;
        return variable;
    case EFI_IFR_VARSTORE_NAME_VALUE_OP:
        variable.Guid = ReadOpcode<EFI_IFR_VARSTORE_NAME_VALUE>(opcode).Guid;
        variable.VarStoreId = ReadOpcode<EFI_IFR_VARSTORE_NAME_VALUE>(opcode).VarStoreId;
        variable.Flags = VARIABLE_FLAG_NAME_VALUE;
        return variable;
    default:
        return std::nullopt;
    }
}

} // namespace

bool VarStoreMap::AddSetupVariable() const {
    const auto isSetup = [](uint32_t, const SETUP_VARIABLE_RECORD& variable) {
        return BoundedText(variable.Name) == u"Setup" || BoundedText(variable.Name) == u"setup";
    };
    SETUP_VARIABLE_RECORD setup{};
    setup.Guid = m_formsetGuid;
    setup.Attributes = VARIABLE_STORED_RUNTIME;
    CopyText(setup.Name, u"Setup");
    return FindVariable(m_formsetGuid, isSetup) || AddVariableRecord(setup);
}

std::optional<uint32_t> VarStoreMap::BindBufferVariable(const SETUP_VARIABLE_RECORD& declared) const {
    const auto index = FindVariable(declared.Guid, [&](uint32_t candidate, const SETUP_VARIABLE_RECORD& variable) {
        if ((variable.Flags & (VARIABLE_FLAG_NAME_VALUE | VARIABLE_FLAG_SCRATCH)) ||
            BoundedText(variable.Name) != BoundedText(declared.Name)) {
            return false;
        }
        return variable.HiiHandle == m_handle || candidate == VARIABLE_SETUP || IsDirectVariable(candidate, variable) ||
               (variable.HiiHandle == nullptr && variable.Size == declared.Size);
    });
    if (!index) {
        return AddVariableRecord(declared);
    }
    // What the build said about a variable, such as that it is never written, outlasts a new parse.
    SETUP_VARIABLE_RECORD& variable = *gVariableTable[*index];
    variable.Flags = (variable.Flags & ~VARSTORE_KIND_FLAGS) | declared.Flags;
    variable.HiiHandle = m_handle;
    variable.VarStoreId = declared.VarStoreId;
    variable.Size = declared.Size;
    return index;
}

// A declaration without a name takes any record of its varstore; one with a name takes the record of that name, or
// the one that has none yet.
std::optional<uint32_t> VarStoreMap::BindNameValueVariable(const SETUP_VARIABLE_RECORD& declared) const {
    const std::u16string_view name = BoundedText(declared.Name);
    const auto findNamed = [&](std::optional<std::u16string_view> wanted) {
        return FindVariable(declared.Guid, [&](uint32_t, const SETUP_VARIABLE_RECORD& variable) {
            const bool isOurs = variable.HiiHandle == m_handle && variable.VarStoreId == declared.VarStoreId;
            return (variable.Flags & VARIABLE_FLAG_NAME_VALUE) && (isOurs || variable.HiiHandle == nullptr) &&
                   (!wanted || BoundedText(variable.Name) == *wanted);
        });
    };
    auto index = name.empty() ? findNamed(std::nullopt) : findNamed(name);
    if (!index) {
        index = findNamed(u"");
    }
    if (!index) {
        return AddVariableRecord(declared);
    }
    SETUP_VARIABLE_RECORD& variable = *gVariableTable[*index];
    if (!name.empty()) {
        variable = declared;
    }
    variable.HiiHandle = m_handle;
    variable.VarStoreId = declared.VarStoreId;
    return index;
}

bool VarStoreMap::ParseVarStoreOpcode(Opcode opcode) {
    auto declared = ReadVarStore(opcode);
    if (!declared) {
        return true;
    }
    declared->HiiHandle = m_handle;
    const bool isNameValue = declared->Flags & VARIABLE_FLAG_NAME_VALUE;
    const auto index = isNameValue ? BindNameValueVariable(*declared) : BindBufferVariable(*declared);
    return index && m_entries.Append({static_cast<uint16_t>(declared->VarStoreId), *index});
}

bool VarStoreMap::AssignScratchSpace(SETUP_CONTROL_RECORD& question, uint16_t size) {
    if (!m_scratchVariable) {
        SETUP_VARIABLE_RECORD scratch{};
        scratch.Guid = m_formsetGuid;
        scratch.Flags = VARIABLE_FLAG_SCRATCH | VARIABLE_FLAG_NEVER_WRITTEN | VARIABLE_FLAG_READ_FROM_CACHE;
        scratch.HiiHandle = m_handle;
        m_scratchVariable = FindVariable(m_formsetGuid, [](uint32_t, const SETUP_VARIABLE_RECORD& variable) {
            return (variable.Flags & VARIABLE_FLAG_SCRATCH) && variable.HiiHandle == nullptr;
        });
        if (m_scratchVariable) {
            *gVariableTable[*m_scratchVariable] = scratch;
        } else if (m_scratchVariable = AddVariableRecord(scratch); !m_scratchVariable) {
            return false;
        }
    }
    SETUP_VARIABLE_RECORD& scratch = *gVariableTable[*m_scratchVariable];
    question.VariableIndex = *m_scratchVariable;
    question.ScratchOffset = scratch.Size;
    scratch.Size = static_cast<uint16_t>(std::min(scratch.Size + size, UINT16_MAX));
    return true;
}

bool VarStoreMap::FindQuestionVariable(SETUP_CONTROL_RECORD& question, uint16_t size) {
    const auto header = ReadOpcode<EFI_IFR_QUESTION_HEADER>(question.Opcode);
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const VARSTORE_MAP_ENTRY& candidate) {
        return candidate.VarStoreId == header.VarStoreId;
    });
    if (entry == m_entries.end()) {
        return size == 0 || AssignScratchSpace(question, size);
    }
    question.VariableIndex = entry->VariableIndex;
    SETUP_VARIABLE_RECORD named = *gVariableTable[entry->VariableIndex];
    if (!(named.Flags & VARIABLE_FLAG_NAME_VALUE) || size == 0) {
        return true;
    }

    named.NameId = header.VarStoreInfo;
    named.Size = size;
    CopyText(named.Name, TextView(GetHiiStringWithFallback(m_handle, named.NameId)));
    if (named.Name[0] == u'\0') {
        return AssignScratchSpace(question, size);
    }
    const auto index = BindNameValueVariable(named);
    question.VariableIndex = index.value_or(0);
    return index.has_value();
}
