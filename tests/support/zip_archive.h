// ZIP archives made by the zip tool, which we did not write.
#pragma once

#include <string>

#include "tests/host/paths.h"

namespace host {

// An archive of one file, stored under `entry`, which may name folders. `options` go to the tool, such as "-0".
Bytes ZipOf(const std::string& entry, const Bytes& contents, const std::string& options = "");

} // namespace host
