// Live data of the board, as texts for the screens.
#pragma once

#include "platform/uefi/types.h"

#include <optional>
#include <string>

enum BOARD_INFO_INDEX : uint32_t {
    BOARD_INFO_CPU_FREQUENCY = 2,
    BOARD_INFO_APU_FREQUENCY = 3,
    BOARD_INFO_CPU_RATIO = 4,
    BOARD_INFO_CORE_VOLTAGE = 5,
    BOARD_INFO_CPU_TEMPERATURE = 6,
    BOARD_INFO_MEMORY_FREQUENCY = 9,
    BOARD_INFO_MEMORY_VOLTAGE = 10,
    BOARD_INFO_MEMORY_CAPACITY = 12,
    BOARD_INFO_3V3_RAIL = 13,
    BOARD_INFO_5V_RAIL = 14,
    BOARD_INFO_12V_RAIL = 15,
};

void InitBoardInfoProviders();

// The text may hold colour escapes. Nothing when the reading is not to be had.
std::optional<std::u16string> GetBoardInfoText(BOARD_INFO_INDEX index);

// Remembers the memory profile that the working values select.
void CacheMemoryProfileState();

bool PageAnimationsEnabled();
