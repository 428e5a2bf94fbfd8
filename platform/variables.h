// UEFI variables by name.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/pool.h"

// Gone at the next reset.
inline constexpr uint32_t VARIABLE_VOLATILE_BOOT = EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr uint32_t VARIABLE_VOLATILE_RUNTIME = VARIABLE_VOLATILE_BOOT | EFI_VARIABLE_RUNTIME_ACCESS;
// Kept in flash; the first is hidden from the operating system.
inline constexpr uint32_t VARIABLE_STORED_BOOT = VARIABLE_VOLATILE_BOOT | EFI_VARIABLE_NON_VOLATILE;
inline constexpr uint32_t VARIABLE_STORED_RUNTIME = VARIABLE_VOLATILE_RUNTIME | EFI_VARIABLE_NON_VOLATILE;

// Reads a variable of any size. `data` is left empty on failure.
EFI_STATUS ReadVariable(const char16_t* name, const EFI_GUID& guid, PoolBytes& data, uint32_t* attributes = nullptr);

// The value of a variable that has exactly the size of `T`.
template <typename T>
std::optional<T> ReadVariableAs(const char16_t* name, const EFI_GUID& guid, uint32_t* attributes = nullptr) {
    T value{};
    size_t size = sizeof(T);
    if (EFI_ERROR(gRT->GetVariable(name, &guid, attributes, &size, &value)) || size != sizeof(T))
        return std::nullopt;
    return value;
}

bool VariableExists(const char16_t* name, const EFI_GUID& guid);
// The firmware says that nothing is stored under the name; a variable that cannot be read for another reason is not
// missing.
bool IsVariableMissing(const char16_t* name, const EFI_GUID& guid);
EFI_STATUS WriteVariable(const char16_t* name, const EFI_GUID& guid, uint32_t attributes, ByteSpan data);
EFI_STATUS DeleteVariable(const char16_t* name, const EFI_GUID& guid);
// Writes with the attributes that the variable is stored with, or with `attributes` when it is not stored: firmware
// takes a new value only with the attributes that it holds, and whoever wrote the variable first chose them (an
// operating system, say, can only store one with runtime access). A stored copy that would be gone at the next reset
// where `attributes` keep the value, or that no write can reach (no boot-service access), is deleted first and the
// value written with `attributes`.
EFI_STATUS OverwriteVariable(const char16_t* name, const EFI_GUID& guid, uint32_t attributes, ByteSpan data);

// Walks the names of all variables: `for (VariableNames names; names.Next();)`.
class VariableNames {
public:
    // False at the end, and when a name cannot be fetched.
    bool Next();
    const char16_t* Name() const { return m_name.data(); }
    const EFI_GUID& Guid() const { return m_guid; }
    // Whether the walk ended early for want of room for a name.
    bool RanOutOfMemory() const { return m_outOfMemory; }

private:
    PoolArray<char16_t> m_name;
    EFI_GUID m_guid{};
    bool m_outOfMemory = false;
};
