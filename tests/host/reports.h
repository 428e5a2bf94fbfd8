// What the driver tells the platform, and what the early boot phase told the driver.
#pragma once

#include <map>
#include <string>

#include "tests/host/paths.h"

namespace host {

// All debug text so far. It is also printed when the environment variable VORN_LOG is set.
std::string& DebugLog();

// The values of the progress and error codes, in order.
std::vector<uint32_t>& StatusCodes();
std::vector<uint32_t>& ErrorCodes();

// The installed ACPI tables by their keys; each is a copy with its checksum filled in.
std::map<size_t, Bytes>& AcpiTables();

// Publishes a hand-off list with this boot mode and, unless it is empty, one capsule.
void SetBootMode(uint32_t bootMode, const Bytes& capsule = {});

} // namespace host
