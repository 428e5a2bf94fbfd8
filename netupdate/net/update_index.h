// The list of a board's firmware files that the update server publishes. Each entry is three lines:
//
//     <version> 3900
//     <release-date> 22/01/2018
//     <path> /pub/board/FILE.zip
#pragma once

#include <string_view>

#include "platform/pool.h"

inline constexpr size_t MAX_UPDATE_INDEX_ENTRIES = 20;

struct UPDATE_INDEX_ENTRY {
    // No index names a module.
    PoolString Module_name;
    PoolString Name;
    uint64_t Version;
    // Since 2000.
    uint8_t Year;
    uint8_t Month;
    uint8_t Day;
    // The folder, without a separator at its end.
    PoolString ROMPath;
};

using UpdateIndex = PoolArray<UPDATE_INDEX_ENTRY>;

// The complete entries of the text, up to the first that lacks a line. The first of the result has the version, name
// and folder of the one with the highest version.
UpdateIndex AnalyzeIdx(std::string_view text);
