#include "board/forms/information_texts.h"

#include <cstdlib>

#include "board/forms/board_forms.h"
#include "board/forms/live_forms.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/hardware_monitor.h"
#include "platform/protocols/system_info.h"
#include "platform/text.h"

namespace board {
namespace {

using Forms = BoardFormset;

std::u16string TemperatureText(HW_MONITOR_PROTOCOL& monitor, SENSOR_ID sensor) {
    const int32_t tenths = monitor.ReadTemperature(sensor);
    return FormatText(u"%+d°C / %+d°F", tenths / 10, (tenths * 9 / 5 + 320) / 10);
}

std::u16string FanSpeedText(HW_MONITOR_PROTOCOL& monitor, SENSOR_ID sensor) {
    const int32_t speed = monitor.ReadFanSpeed(sensor);
    return speed > 0 ? FormatText(u"%d RPM", speed) : u"N/A";
}

std::u16string VoltageText(HW_MONITOR_PROTOCOL& monitor, SENSOR_ID sensor) {
    const int32_t millivolts = monitor.ReadVoltage(sensor);
    return FormatText(u"%+d.%03d V", millivolts / 1000, std::abs(millivolts % 1000));
}

struct SensorRow {
    EFI_QUESTION_ID question;
    EFI_STRING_ID reading;
    SENSOR_ID sensor;
    std::u16string (*read)(HW_MONITOR_PROTOCOL&, SENSOR_ID);
};

constexpr SensorRow SENSOR_ROWS[] = {
    {Forms::QUESTION_SETUP_CPU_TEMPERATURE, Forms::STRING_CPU_TEMPERATURE, SENSOR_CPU_TEMPERATURE, TemperatureText},
    {Forms::QUESTION_SETUP_BOARD_TEMPERATURE, Forms::STRING_BOARD_TEMPERATURE, SENSOR_BOARD_TEMPERATURE,
     TemperatureText},
    {Forms::QUESTION_SETUP_CPU_FAN_SPEED, Forms::STRING_CPU_FAN_SPEED, SENSOR_CPU_FAN, FanSpeedText},
    {Forms::QUESTION_SETUP_CHASSIS1_FAN_SPEED, Forms::STRING_CHASSIS1_FAN_SPEED, SENSOR_CHASSIS1_FAN, FanSpeedText},
    {Forms::QUESTION_SETUP_CHASSIS2_FAN_SPEED, Forms::STRING_CHASSIS2_FAN_SPEED, SENSOR_CHASSIS2_FAN, FanSpeedText},
    {Forms::QUESTION_SETUP_CORE_VOLTAGE_SENSOR, Forms::STRING_CORE_VOLTAGE_SENSOR, SENSOR_CORE_VOLTAGE, VoltageText},
    {Forms::QUESTION_SETUP_RAIL3, Forms::STRING_RAIL3, SENSOR_RAIL_3V3, VoltageText},
    {Forms::QUESTION_SETUP_RAIL5, Forms::STRING_RAIL5, SENSOR_RAIL_5V, VoltageText},
    {Forms::QUESTION_SETUP_RAIL12, Forms::STRING_RAIL12, SENSOR_RAIL_12V, VoltageText},
};

struct ModuleRows {
    EFI_STRING_ID name;
    EFI_STRING_ID size;
    EFI_STRING_ID speed;
};

constexpr ModuleRows MODULE_ROWS[] = {
    {Forms::STRING_MODULE1_NAME, Forms::STRING_MODULE1_SIZE, Forms::STRING_MODULE1_SPEED},
    {Forms::STRING_MODULE2_NAME, Forms::STRING_MODULE2_SIZE, Forms::STRING_MODULE2_SPEED},
    {Forms::STRING_MODULE3_NAME, Forms::STRING_MODULE3_SIZE, Forms::STRING_MODULE3_SPEED},
    {Forms::STRING_MODULE4_NAME, Forms::STRING_MODULE4_SIZE, Forms::STRING_MODULE4_SPEED},
};

void ShowFirmwareRevisions() {
    const auto major = [](uint32_t revision) { return revision >> 16; };
    const auto minor = [](uint32_t revision) { return revision & 0xFFFF; };
    SetFormText(Forms::STRING_FIRMWARE_REVISION,
                FormatText(u"%d.%02d", major(gST->FirmwareRevision), minor(gST->FirmwareRevision)));
    // UEFI 2.7 calls itself 2.70.
    SetFormText(Forms::STRING_UEFI_VERSION,
                FormatText(u"%d.%d", major(gST->Hdr.Revision), minor(gST->Hdr.Revision) / 10));
}

void ShowProcessorName() {
    auto* names = LocateProtocol<CPU_NAME_PROTOCOL>();
    const CPU_NAME_RECORD* record = nullptr;
    if (names != nullptr && !EFI_ERROR(names->GetCpuRecord(names, 0, &record)) && record != nullptr)
        SetFormText(Forms::STRING_CPU_NAME, FormatText(u"%a", record->Name));
}

void ShowClocks() {
    const auto* clocks = LocateProtocol<SYSTEM_CLOCK_INFO_PROTOCOL>();
    if (clocks == nullptr)
        return;
    SetFormText(Forms::STRING_CPU_SPEED, FormatText(u"%d MHz", clocks->CpuClock));
    SetFormNumber(Forms::STRING_MEMORY_SIZE, Forms::STRING_MEGABYTES_FORMAT, clocks->MemorySize);
    SetFormText(Forms::STRING_MEMORY_SPEED, FormatText(u"%d MHz", clocks->MemoryClock));
}

void ShowMemoryModules() {
    const auto* modules = LocateProtocol<DIMM_INFO_PROTOCOL>();
    for (uint8_t slot = 0; modules != nullptr && slot < std::size(MODULE_ROWS); ++slot) {
        DIMM_INFO_RECORD module{};
        if (EFI_ERROR(modules->GetDimmInfo(slot, &module)) || module.Size == 0)
            continue;
        SetFormText(MODULE_ROWS[slot].name, BoundedText(module.Name));
        SetFormNumber(MODULE_ROWS[slot].size, Forms::STRING_MEGABYTES_FORMAT, module.Size);
        SetFormText(MODULE_ROWS[slot].speed, FormatText(u"%d MHz", module.Speed));
    }
}

} // namespace

void ShowSystemInformation() {
    ShowFirmwareRevisions();
    ShowProcessorName();
    ShowClocks();
    ShowMemoryModules();
}

void ShowSensorReading(EFI_QUESTION_ID question) {
    auto* monitor = LocateProtocol<HW_MONITOR_PROTOCOL>();
    for (const SensorRow& row : SENSOR_ROWS) {
        if (row.question == question && monitor != nullptr)
            SetPassingFormText(row.reading, row.read(*monitor, row.sensor));
    }
}

} // namespace board
