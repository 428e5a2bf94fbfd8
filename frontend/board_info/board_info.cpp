#include "frontend/board_info/board_info.h"

#include "frontend/board_info/working_values.h"
#include "frontend/fan/fan_control.h"
#include "frontend/texts.h"
#include "platform/build_settings.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/fan_hardware.h"
#include "platform/protocols/hardware_monitor.h"
#include "platform/protocols/memory_readouts.h"
#include "platform/protocols/setup_services.h"
#include "platform/protocols/setup_variable.h"
#include "platform/protocols/system_info.h"
#include "platform/text.h"
#include "resources/strings/simple_mode.h"
#include "resources/strings/units.h"

#include <cstdlib>

MEMORY_PROFILE_PROTOCOL* gMemoryProfileProvider = nullptr;

namespace {

constexpr char16_t WARNING_COLOR[] = u"\x1b[;42;m";
constexpr char16_t MUTED_COLOR[] = u"\x1b[;37;m";
constexpr char16_t BRIGHT_COLOR[] = u"\x1b[;45;m";

constexpr size_t LONGEST_TEXT = 80;
constexpr size_t CPU_NAME_LINE_LENGTH = 38;
constexpr int64_t TENTHS = 10;
constexpr int64_t THOUSANDTHS = 1000;

// The readings that give no warning, both ends included.
struct SafeRange {
    int64_t lowest = INT64_MIN;
    int64_t highest;
};

constexpr SafeRange CORE_VOLTAGE_RANGE = {.highest = 1630};
constexpr SafeRange MEMORY_VOLTAGE_RANGE = {.highest = 2000};
constexpr SafeRange RAIL_3V3_RANGE = {2970, 3630};
constexpr SafeRange RAIL_5V_RANGE = {4500, 5500};
constexpr SafeRange RAIL_12V_RANGE = {10800, 13200};
constexpr SafeRange CPU_TEMPERATURE_RANGE = {.highest = 84};
constexpr SafeRange BOARD_TEMPERATURE_RANGE = {.highest = 59};

constexpr int64_t FAN_LIMIT_STEP = 100;

constexpr const char16_t* DIMM_SLOT_NAMES[gBoardInfoProvider.DimmSlotCount] = {u"DIMM_A1", u"DIMM_A2", u"DIMM_B1",
                                                                               u"DIMM_B2"};

int64_t ReadClock(uint32_t SYSTEM_CLOCK_INFO_PROTOCOL::*value) {
    const auto* clocks = LocateProtocol<SYSTEM_CLOCK_INFO_PROTOCOL>();
    return clocks != nullptr ? clocks->*value : 0;
}

int64_t ReadSensor(SENSOR_READER HW_MONITOR_PROTOCOL::*read, SENSOR_ID sensor) {
    const auto* monitor = LocateProtocol<HW_MONITOR_PROTOCOL>();
    return monitor != nullptr ? (monitor->*read)(sensor) : 0;
}

int64_t ReadMemoryVoltage() {
    uint64_t millivolts = 0;
    if (const auto* provider = LocateProtocol<VOLTAGE_PROVIDER_PROTOCOL>(MEMORY_VOLTAGE_PROTOCOL)) {
        provider->GetMillivolts(&millivolts);
    }
    return static_cast<int64_t>(millivolts);
}

const char16_t* ColorOf(int64_t reading, SafeRange range) {
    return reading < range.lowest || reading > range.highest ? WARNING_COLOR : u"";
}

std::u16string VoltageText(HW_MONITOR_INDEX index, SafeRange range) {
    const int64_t millivolts = GetHwMonitorValue(index);
    return FormatText(u"%s%s%d.%03d V", ColorOf(millivolts, range), millivolts < 0 ? u"-" : u"",
                      std::abs(millivolts / THOUSANDTHS), std::abs(millivolts % THOUSANDTHS));
}

std::u16string TemperatureText(HW_MONITOR_INDEX index, SafeRange range) {
    const int64_t degrees = GetHwMonitorValue(index);
    return FormatText(u"%s%d°C", ColorOf(degrees, range), degrees);
}

std::u16string FanText(HW_MONITOR_INDEX index, uint8_t speedLimit, int64_t* speed) {
    const int64_t reading = GetHwMonitorValue(index);
    if (speed != nullptr) {
        *speed = reading;
    }
    if (reading == 0) {
        return FormatText(u"%s%s", MUTED_COLOR, EngineText(STRING_NOT_AVAILABLE));
    }
    const bool tooSlow = speedLimit != 0 && reading <= (speedLimit + 1) * FAN_LIMIT_STEP;
    return FormatText(u"%s%d RPM", tooSlow ? WARNING_COLOR : u"", reading);
}

std::u16string RatioText() {
    const int64_t ratio = GetHwMonitorValue(HW_MONITOR_CPU_RATIO);
    std::u16string text = FormatText(u"%d.%03d", ratio / THOUSANDTHS, ratio % THOUSANDTHS);
    text.erase(text.find_last_not_of(u'0') + 1);
    if (text.back() == u'.') {
        text.pop_back();
    }
    return text + u'x';
}

std::u16string CpuNameText() {
    auto* names = LocateProtocol<CPU_NAME_PROTOCOL>();
    const CPU_NAME_RECORD* record = nullptr;
    if (names == nullptr || EFI_ERROR(names->GetCpuRecord(names, 0, &record)) || record == nullptr) {
        return u" ";
    }
    std::u16string name = FormatText(u"%a", TextView(record->Name).substr(0, LONGEST_TEXT));
    const size_t lastBlank = name.rfind(u' ', CPU_NAME_LINE_LENGTH - 1);
    if (name.size() >= CPU_NAME_LINE_LENGTH && lastBlank != name.npos) {
        name[lastBlank] = u'\n';
    }
    return name;
}

std::u16string ApuClockText() {
    const int64_t clock = GetHwMonitorValue(HW_MONITOR_APU_CLOCK);
    return FormatText(u"%d.%d MHz", clock / TENTHS, clock % TENTHS);
}

const SETUP_VARIABLE* FindSetup() {
    return FindWorkingRecord<SETUP_VARIABLE>(SETUP_VARIABLE_NAME, SETUP_VARIABLE_GUID);
}

} // namespace

void InitBoardInfoProviders() {
    if (LocateProtocol<SETUP_SERVICES_PROTOCOL>() == nullptr) {
        return;
    }
    gMemoryProfileProvider = LocateProtocol<MEMORY_PROFILE_PROTOCOL>();
    InitFanControl();
    BuildStoragePortTable();
}

int64_t GetHwMonitorValue(HW_MONITOR_INDEX index) {
    using Clocks = SYSTEM_CLOCK_INFO_PROTOCOL;
    using Monitor = HW_MONITOR_PROTOCOL;
    // clang-format off
    switch (index) {
    case HW_MONITOR_CPU_CLOCK:         return ReadClock(&Clocks::CpuClock);
    case HW_MONITOR_APU_CLOCK:         return ReadClock(&Clocks::ApuClock);
    case HW_MONITOR_CPU_RATIO:         return ReadClock(&Clocks::CpuRatio);
    case HW_MONITOR_MEMORY_CLOCK:      return ReadClock(&Clocks::MemoryClock);
    case HW_MONITOR_MEMORY_SIZE:       return ReadClock(&Clocks::MemorySize);
    case HW_MONITOR_CPU_TEMPERATURE:   return ReadSensor(&Monitor::ReadTemperature, SENSOR_CPU_TEMPERATURE) / TENTHS;
    case HW_MONITOR_BOARD_TEMPERATURE: return ReadSensor(&Monitor::ReadTemperature, SENSOR_BOARD_TEMPERATURE) / TENTHS;
    case HW_MONITOR_MEMORY_VOLTAGE:    return ReadMemoryVoltage();
    case HW_MONITOR_CORE_VOLTAGE:      return ReadSensor(&Monitor::ReadVoltage, SENSOR_CORE_VOLTAGE);
    case HW_MONITOR_12V_RAIL:          return ReadSensor(&Monitor::ReadVoltage, SENSOR_RAIL_12V);
    case HW_MONITOR_5V_RAIL:           return ReadSensor(&Monitor::ReadVoltage, SENSOR_RAIL_5V);
    case HW_MONITOR_3V3_RAIL:          return ReadSensor(&Monitor::ReadVoltage, SENSOR_RAIL_3V3);
    case HW_MONITOR_CPU_FAN:           return ReadSensor(&Monitor::ReadFanSpeed, SENSOR_CPU_FAN);
    case HW_MONITOR_CHASSIS1_FAN:      return ReadSensor(&Monitor::ReadFanSpeed, SENSOR_CHASSIS1_FAN);
    case HW_MONITOR_CHASSIS2_FAN:      return ReadSensor(&Monitor::ReadFanSpeed, SENSOR_CHASSIS2_FAN);
    case HW_MONITOR_SPARE_FAN1:
    case HW_MONITOR_SPARE_FAN2:
    case HW_MONITOR_SPARE_FAN3:        return ReadSensor(&Monitor::ReadFanSpeed, SENSOR_NONE);
    }
    // clang-format on
    return 0;
}

std::optional<std::u16string> GetBoardInfoText(BOARD_INFO_INDEX index, int64_t* fanSpeed) {
    const auto* limits = FindWorkingRecord<FAN_SETTINGS_VARIABLE>();
    if (limits == nullptr || FindSetup() == nullptr) {
        return std::nullopt;
    }
    switch (index) {
    case BOARD_INFO_BOARD_NAME:
        return FormatText(u"%a    BIOS Ver. %a", BOARD_MODEL, FIRMWARE_VERSION);
    case BOARD_INFO_CPU_NAME:
        return CpuNameText();
    case BOARD_INFO_CPU_FREQUENCY:
        return FormatText(u"%d MHz", GetHwMonitorValue(HW_MONITOR_CPU_CLOCK));
    case BOARD_INFO_APU_FREQUENCY:
        return ApuClockText();
    case BOARD_INFO_CPU_RATIO:
        return RatioText();
    case BOARD_INFO_CORE_VOLTAGE:
        return VoltageText(HW_MONITOR_CORE_VOLTAGE, CORE_VOLTAGE_RANGE);
    case BOARD_INFO_CPU_TEMPERATURE:
        return TemperatureText(HW_MONITOR_CPU_TEMPERATURE, CPU_TEMPERATURE_RANGE);
    case BOARD_INFO_BOARD_TEMPERATURE:
        return TemperatureText(HW_MONITOR_BOARD_TEMPERATURE, BOARD_TEMPERATURE_RANGE);
    case BOARD_INFO_MEMORY_SUMMARY:
        return FormatText(EngineText(STRING_MEMORY_SUMMARY), GetHwMonitorValue(HW_MONITOR_MEMORY_SIZE),
                          GetHwMonitorValue(HW_MONITOR_MEMORY_CLOCK));
    case BOARD_INFO_MEMORY_FREQUENCY:
        return FormatText(u"%d MHz", GetHwMonitorValue(HW_MONITOR_MEMORY_CLOCK));
    case BOARD_INFO_MEMORY_VOLTAGE:
        return VoltageText(HW_MONITOR_MEMORY_VOLTAGE, MEMORY_VOLTAGE_RANGE);
    case BOARD_INFO_BLANK:
        return u"";
    case BOARD_INFO_MEMORY_CAPACITY:
        return FormatText(EngineText(STRING_MEGABYTES), GetHwMonitorValue(HW_MONITOR_MEMORY_SIZE));
    case BOARD_INFO_3V3_RAIL:
        return VoltageText(HW_MONITOR_3V3_RAIL, RAIL_3V3_RANGE);
    case BOARD_INFO_5V_RAIL:
        return VoltageText(HW_MONITOR_5V_RAIL, RAIL_5V_RANGE);
    case BOARD_INFO_12V_RAIL:
        return VoltageText(HW_MONITOR_12V_RAIL, RAIL_12V_RANGE);
    case BOARD_INFO_CPU_FAN:
        return FanText(HW_MONITOR_CPU_FAN, limits->Fans[0].SpeedLimit, fanSpeed);
    case BOARD_INFO_CHASSIS1_FAN:
        return FanText(HW_MONITOR_CHASSIS1_FAN, limits->Fans[1].SpeedLimit, fanSpeed);
    case BOARD_INFO_CHASSIS2_FAN:
        return FanText(HW_MONITOR_CHASSIS2_FAN, limits->Fans[2].SpeedLimit, fanSpeed);
    case BOARD_INFO_SPARE_FAN:
        return FanText(HW_MONITOR_SPARE_FAN3, limits->Fans[0].SpeedLimit, fanSpeed);
    }
    return std::nullopt;
}

std::u16string GetDimmSlotText(uint8_t slot) {
    std::u16string label = FormatText(u"%s%s: %s", MUTED_COLOR, DIMM_SLOT_NAMES[slot], BRIGHT_COLOR);
    const auto* modules = LocateProtocol<DIMM_INFO_PROTOCOL>();
    if (modules == nullptr) {
        return label;
    }
    DIMM_INFO_RECORD module{};
    if (EFI_ERROR(modules->GetDimmInfo(slot, &module))) {
        return label + EngineText(STRING_NOT_AVAILABLE);
    }
    return label + FormatText(EngineText(STRING_MODULE_SUMMARY), BoundedText(module.Name), module.Size, module.Speed);
}

bool PageAnimationsEnabled() {
    const SETUP_VARIABLE* setup = FindSetup();
    return setup != nullptr && setup->DisableAnimations == 0;
}
