// Which drive hangs on which of the board's connectors: six SATA ports, then the M.2 slot.
#pragma once

#include <string>

inline constexpr size_t STORAGE_PORT_COUNT = 7;

// Looks at the drives present now; the table is not kept up to date afterwards.
void BuildStoragePortTable();

// Such as "SATA6G_1: model (1000.2GB)" or "M.2: N/A", with colour escapes. Empty before the table is built.
const std::u16string& GetStoragePortEntry(size_t index);
