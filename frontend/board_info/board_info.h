// Live data of the board, as numbers and as texts for the screens.
#pragma once

#include "frontend/board_info/storage_ports.h"
#include "platform/protocols/fan_profile.h"

#include <optional>
#include <string>

struct MEMORY_PROFILE_PROTOCOL;

// How much the board has of everything that the screens list.
struct BOARD_INFO_PROVIDER {
    size_t CpuCellCount;
    size_t MemoryCellCount;
    size_t VoltageCellCount;
    size_t FanCount;
    size_t DimmSlotCount;
    size_t TuningProfileOptionCount; // the presets; the user's own settings come after them
    size_t StoragePortCount;
};

inline constexpr BOARD_INFO_PROVIDER gBoardInfoProvider = {
    .CpuCellCount = 5,
    .MemoryCellCount = 3,
    .VoltageCellCount = 3,
    .FanCount = FAN_COUNT,
    .DimmSlotCount = 4,
    .TuningProfileOptionCount = 3,
    .StoragePortCount = STORAGE_PORT_COUNT,
};

enum HW_MONITOR_INDEX : uint32_t {
    HW_MONITOR_CPU_CLOCK = 0,         // MHz
    HW_MONITOR_APU_CLOCK = 1,         // tenths of a MHz
    HW_MONITOR_CPU_RATIO = 2,         // thousandths
    HW_MONITOR_CORE_VOLTAGE = 3,      // mV, like all voltages
    HW_MONITOR_CPU_TEMPERATURE = 4,   // degrees Celsius
    HW_MONITOR_BOARD_TEMPERATURE = 5, // likewise
    HW_MONITOR_MEMORY_CLOCK = 7,      // MHz
    HW_MONITOR_MEMORY_VOLTAGE = 8,
    HW_MONITOR_MEMORY_SIZE = 10, // MB
    HW_MONITOR_12V_RAIL = 11,
    HW_MONITOR_5V_RAIL = 12,
    HW_MONITOR_3V3_RAIL = 13,
    HW_MONITOR_CPU_FAN = 14, // RPM, like all fans
    HW_MONITOR_CHASSIS1_FAN = 15,
    HW_MONITOR_CHASSIS2_FAN = 16,
    HW_MONITOR_SPARE_FAN1 = 17, // this board has no sensors for the last three
    HW_MONITOR_SPARE_FAN2 = 18,
    HW_MONITOR_SPARE_FAN3 = 19,
};

enum BOARD_INFO_INDEX : uint32_t {
    BOARD_INFO_BOARD_NAME = 0,
    BOARD_INFO_CPU_NAME = 1,
    BOARD_INFO_CPU_FREQUENCY = 2,
    BOARD_INFO_APU_FREQUENCY = 3,
    BOARD_INFO_CPU_RATIO = 4,
    BOARD_INFO_CORE_VOLTAGE = 5,
    BOARD_INFO_CPU_TEMPERATURE = 6,
    BOARD_INFO_BOARD_TEMPERATURE = 7,
    BOARD_INFO_MEMORY_SUMMARY = 8,
    BOARD_INFO_MEMORY_FREQUENCY = 9,
    BOARD_INFO_MEMORY_VOLTAGE = 10,
    BOARD_INFO_BLANK = 11,
    BOARD_INFO_MEMORY_CAPACITY = 12,
    BOARD_INFO_3V3_RAIL = 13,
    BOARD_INFO_5V_RAIL = 14,
    BOARD_INFO_12V_RAIL = 15,
    BOARD_INFO_CPU_FAN = 16,
    BOARD_INFO_CHASSIS1_FAN = 17,
    BOARD_INFO_CHASSIS2_FAN = 18,
    BOARD_INFO_SPARE_FAN = 21,
};

// Null when the board has no memory profiles.
extern MEMORY_PROFILE_PROTOCOL* gMemoryProfileProvider;

void InitBoardInfoProviders();

// 0 when the board does not provide the value.
int64_t GetHwMonitorValue(HW_MONITOR_INDEX index);

// A reading beyond its limits starts with the escape of the warning colour. Nothing for an unknown index, and while the
// board's settings are not among the working values. The text of a fan also gives its speed.
std::optional<std::u16string> GetBoardInfoText(BOARD_INFO_INDEX index, int64_t* fanSpeed = nullptr);

// The name of a slot and what is in it. `slot` is below DimmSlotCount.
std::u16string GetDimmSlotText(uint8_t slot);

bool PageAnimationsEnabled();
