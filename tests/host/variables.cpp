/*
 * Provides the firmware's variable services on a store in memory, and lets tests fill, read,
 * export and restore that store directly. Both sides share gVariables, which is searched by name
 * and GUID and whose order decides enumeration and export. A SetVariable call passes the log, the
 * armed failure, the protected names and the attribute rules, and only then reaches StoreVariable,
 * which tests call to go around those steps. Export and import deal with the non-volatile
 * variables alone, as a restart would.
 */
#include "tests/host/variables.h"

#include <set>

#include "tests/host/firmware.h"
#include "tests/host/internal.h"

namespace host {
namespace {

struct Variable {
    std::u16string name;
    EFI_GUID guid;
    uint32_t attributes;
    Bytes data;
};

// New variables go to the end and overwritten ones keep their place, so enumeration follows the
// order of creation.
std::vector<Variable> gVariables;
std::vector<std::string> gWrites;
// Matched by name alone, whatever the GUID.
std::set<std::u16string> gProtectedNames;
FailureCountdown gFailure;

// Gives an iterator, or end() when there is no match; adding or erasing a variable makes it
// invalid.
auto Find(std::u16string_view name, const EFI_GUID& guid) {
    return std::find_if(gVariables.begin(), gVariables.end(),
                        [&](const Variable& each) { return each.name == name && each.guid == guid; });
}

// The count-based kind that newer firmware no longer takes, and the time-based one.
constexpr uint32_t AUTHENTICATED_WRITE_ACCESS = 0x10 | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS;

bool IsNonVolatile(const Variable& variable) {
    return (variable.attributes & EFI_VARIABLE_NON_VOLATILE) != 0;
}

EFI_STATUS EFIAPI GetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* size,
                              void* data) {
    const auto variable = Find(name, *guid);
    if (variable == gVariables.end())
        return EFI_NOT_FOUND;
    // Filled in before CopyOut, so the caller gets the attributes whatever CopyOut returns for the
    // data.
    if (attributes != nullptr)
        *attributes = variable->attributes;
    return CopyOut(variable->data, data, size);
}

EFI_STATUS EFIAPI SetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t size,
                              const void* data) {
    // Logged before any check, so refused writes and deletions appear in the log too.
    gWrites.push_back(ToUtf8(name));
    // Asked before the other checks, so calls that would be refused anyway are counted as well.
    if (gFailure.FailsNow())
        return EFI_DEVICE_ERROR;
    if (gProtectedNames.contains(name))
        return EFI_WRITE_PROTECTED;

    const auto variable = Find(name, *guid);
    const bool exists = variable != gVariables.end();
    // Attributes of 0 ask for deletion and pass both attribute checks. That is the only way to
    // reach a variable stored without boot-service access: its own attributes fail the last check,
    // and different ones fail the comparison.
    if (name[0] == 0 || (size != 0 && data == nullptr) ||
        (exists && attributes != 0 && attributes != variable->attributes) ||
        (attributes != 0 && (attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS) == 0))
        return EFI_INVALID_PARAMETER;
    // Nothing here signs a write, which an authenticated variable needs even to be deleted.
    if (((exists ? variable->attributes : 0) | attributes) & AUTHENTICATED_WRITE_ACCESS)
        return attributes == 0 ? EFI_WRITE_PROTECTED : EFI_SECURITY_VIOLATION;
    // Either a size of 0 or attributes of 0 deletes, so an empty variable cannot be made through
    // this service.
    if (size == 0 || attributes == 0) {
        if (!exists)
            return EFI_NOT_FOUND;
        gVariables.erase(variable);
        return EFI_SUCCESS;
    }
    StoreVariable(name, *guid, ToBytes({static_cast<const uint8_t*>(data), size}), attributes);
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetNextVariableName(size_t* nameSize, char16_t* name, EFI_GUID* guid) {
    auto next = gVariables.begin();
    // An empty name starts the enumeration. Otherwise name and GUID are the whole position, so
    // once the variable last returned has been deleted the next call gets EFI_INVALID_PARAMETER.
    if (name[0] != 0) {
        next = Find(name, *guid);
        if (next == gVariables.end())
            return EFI_INVALID_PARAMETER;
        ++next;
    }
    if (next == gVariables.end())
        return EFI_NOT_FOUND;
    // The size is in bytes and includes the terminator: a name of 4 characters needs 10.
    const EFI_STATUS status = CopyOut(BytesOfElements(next->name + u'\0'), name, nameSize);
    // Written only on success. After a failure the caller may retry with a larger buffer, and its
    // old name and GUID must still belong together for Find.
    if (!EFI_ERROR(status))
        *guid = next->guid;
    return status;
}

// Starts each exported record. nameLength counts char16_t units without a terminator and dataSize
// counts bytes, so a name of 4 characters takes 8 bytes in the blob.
struct ExportedHead {
    EFI_GUID guid;
    uint32_t attributes;
    uint32_t nameLength;
    uint32_t dataSize;
};

} // namespace

void AddVariableServices(EFI_RUNTIME_SERVICES& services) {
    services.GetVariable = GetVariable;
    services.SetVariable = SetVariable;
    services.GetNextVariableName = GetNextVariableName;
}

// Replaces an existing entry in place, attributes included, or appends a new one. Nothing is
// checked, so a test can set up states that SetVariable would refuse, such as a variable without
// boot-service access.
void StoreVariable(const std::u16string& name, const EFI_GUID& guid, const Bytes& data, uint32_t attributes) {
    const auto variable = Find(name, guid);
    (variable != gVariables.end() ? *variable : gVariables.emplace_back()) = {name, guid, attributes, data};
}

std::optional<Bytes> StoredVariable(const std::u16string& name, const EFI_GUID& guid) {
    const auto variable = Find(name, guid);
    return variable != gVariables.end() ? std::optional(variable->data) : std::nullopt;
}

std::optional<Bytes> StoredVariable(const std::u16string& name) {
    for (const Variable& variable : gVariables) {
        if (variable.name == name)
            return variable.data;
    }
    return std::nullopt;
}

std::vector<std::string>& VariableWrites() {
    return gWrites;
}

void FailVariableWrite(size_t nth) {
    gFailure.Arm(nth);
}

bool VariableWriteFailurePending() {
    return gFailure.Armed();
}

void ProtectVariable(const std::u16string& name) {
    gProtectedNames.insert(name);
}

std::vector<StoredEntry> StoredVariables() {
    std::vector<StoredEntry> entries;
    for (const Variable& variable : gVariables) {
        if (IsNonVolatile(variable))
            entries.push_back({variable.name, variable.guid, variable.data});
    }
    return entries;
}

// The order of the store goes into the blob, so the same variables created in another order give a
// different one.
Bytes ExportStoredVariables() {
    Bytes blob;
    for (const Variable& variable : gVariables) {
        if (!IsNonVolatile(variable))
            continue;
        const ExportedHead head{variable.guid, variable.attributes, static_cast<uint32_t>(variable.name.size()),
                                static_cast<uint32_t>(variable.data.size())};
        // ImportStoredVariables reads in this same order: head, name, data.
        for (const ByteSpan piece : {AsBytes(head), BytesOfElements(variable.name), ByteSpan(variable.data)})
            blob.insert(blob.end(), piece.begin(), piece.end());
    }
    return blob;
}

void ImportStoredVariables(ByteSpan blob) {
    // Volatile variables stay, and the imported ones are added after them. An empty blob therefore
    // just removes the non-volatile ones.
    std::erase_if(gVariables, IsNonVolatile);
    // The blob holds no record count; records follow each other until its end.
    for (ByteReader reader(blob); !reader.AtEnd();) {
        const auto head = reader.Read<ExportedHead>();
        std::u16string name(head.nameLength, u'\0');
        std::generate(name.begin(), name.end(), [&] { return reader.U16(); });
        StoreVariable(name, head.guid, ToBytes(reader.Bytes(head.dataSize)), head.attributes);
    }
}

} // namespace host
