// The variable store. As in real firmware, a variable keeps its attributes until it is deleted, no write reaches one
// without boot-service access, and an authenticated one cannot be written or deleted, since nothing signs a write.
#pragma once

#include <optional>
#include <string>

#include "platform/variables.h"
#include "tests/host/paths.h"

namespace host {

// Puts a variable into the store behind the driver's back: it is not logged and cannot fail.
void StoreVariable(const std::u16string& name, const EFI_GUID& guid, const Bytes& data,
                   uint32_t attributes = VARIABLE_STORED_RUNTIME);

std::optional<Bytes> StoredVariable(const std::u16string& name, const EFI_GUID& guid);
// The first variable of that name, whatever its GUID.
std::optional<Bytes> StoredVariable(const std::u16string& name);

// The names that SetVariable was called with, in order. A test may clear it or add marks of its own.
std::vector<std::string>& VariableWrites();

// Makes the `nth` SetVariable from now fail, counted from 0.
void FailVariableWrite(size_t nth);
bool VariableWriteFailurePending();
// Makes every write of that name fail with EFI_WRITE_PROTECTED.
void ProtectVariable(const std::u16string& name);

struct StoredEntry {
    std::u16string name;
    EFI_GUID guid;
    Bytes data;

    bool operator==(const StoredEntry&) const = default;
};

// The non-volatile variables, in the order of the store.
std::vector<StoredEntry> StoredVariables();

// The non-volatile variables as one blob: equal blobs mean equal stores.
Bytes ExportStoredVariables();
void ImportStoredVariables(ByteSpan blob);

} // namespace host
