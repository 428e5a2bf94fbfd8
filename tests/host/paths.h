// Where a test finds its fixtures and what the build generated.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/bytes.h"

namespace host {

using Bytes = std::vector<uint8_t>;

std::filesystem::path SourcePath(const std::filesystem::path& relative);
std::filesystem::path BuildPath(const std::filesystem::path& relative);

// Ends the test when the file cannot be read.
Bytes ReadHostFile(const std::filesystem::path& path);
// Creates the folders on the way.
void WriteHostFile(const std::filesystem::path& path, ByteSpan contents);

inline Bytes ToBytes(ByteSpan bytes) {
    return {bytes.begin(), bytes.end()};
}

// Ends the test: the code under test broke a rule of the firmware, or the test itself is wrong.
[[noreturn]] void Fatal(const std::string& reason);

} // namespace host
