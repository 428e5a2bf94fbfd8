#include "board/fans/fan_chip.h"

#include "board/forms/live_forms.h"
#include "board/hardware/register_map.h"
#include "platform/protocols/fan_hardware.h"

namespace board {
namespace {

constexpr size_t BANK_COUNT = 3;
constexpr size_t BANK_SIZE = 256;
constexpr int32_t SLOPE_STEPS = 8;

// Until setup programs it, the chip runs every fan from 40 % at 30 degrees to full speed at 70.
constexpr std::pair<FAN_CHIP_REGISTER, uint8_t> POWER_ON_VALUES[] = {
    {FAN_REGISTER_STOP_TEMPERATURE, FAN_CHIP_NEVER_STOP},
    {FAN_REGISTER_START_TEMPERATURE, 30},
    {FAN_REGISTER_FULL_TEMPERATURE, 70},
    {FAN_REGISTER_START_DUTY, 102},
    {FAN_REGISTER_SLOPE, 30},
};

// What is plugged in: a four-pin fan on the first chassis header, three-pin fans on the others.
constexpr FAN_DETECTION DETECTED_FANS = {.Cpu = FAN_TYPE_DC, .Chassis = {FAN_TYPE_PWM, FAN_TYPE_DC}};
constexpr uint8_t LOWEST_PWM_PERCENT[FAN_COUNT] = {20, 22, 25};
constexpr uint8_t LOWEST_DC_PERCENT[FAN_COUNT] = {35, 40, 45};

uint8_t gRegisters[BANK_COUNT][BANK_SIZE];
EFI_EVENT gCalibrationEvent = nullptr;

uint8_t& RegisterOf(size_t fanIndex, FAN_CHIP_REGISTER which) {
    return gRegisters[which.Bank][which.OffsetFor(fanIndex)];
}

EFI_STATUS EFIAPI Read(uint8_t bank, uint8_t offset, uint8_t* value) {
    if (bank >= BANK_COUNT || value == nullptr)
        return EFI_INVALID_PARAMETER;
    *value = gRegisters[bank][offset];
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Write(uint8_t bank, uint8_t offset, uint8_t value) {
    if (bank >= BANK_COUNT)
        return EFI_INVALID_PARAMETER;
    gRegisters[bank][offset] = value;
    return EFI_SUCCESS;
}

FAN_CHIP_ACCESS_PROTOCOL gChipAccess{.Read = Read, .Write = Write};

template <typename Variable>
EFI_STATUS Publish(const Variable& value, uint32_t attributes) {
    return WriteVariable(Variable::NAME, Variable::GUID, attributes, AsBytes(value));
}

// Each fan is measured in the way that it is driven now.
void EFIAPI Calibrate(EFI_EVENT, void*) {
    const auto settings = ReadAt<FAN_SETTINGS_VARIABLE>(WorkingValue<FAN_SETTINGS_VARIABLE>());
    FAN_CALIBRATION_DATA data{};
    FAN_CALIBRATION_FLAGS flags{};
    for (size_t fan = 0; fan < FAN_COUNT; ++fan) {
        const uint8_t selection = settings ? settings->Fans[fan].Selection : uint8_t{FAN_SELECTION_AUTO};
        const bool isPwm = selection > FAN_SELECTION_AUTO ? selection == FAN_SELECTION_PWM : DETECTED_FANS.IsPwm(fan);
        data.MinimumPercent[fan] = isPwm ? LOWEST_PWM_PERCENT[fan] : LOWEST_DC_PERCENT[fan];
        flags.Kind[fan] = isPwm ? FAN_CALIBRATED_PWM : FAN_CALIBRATED_DC;
    }
    Publish(data, VARIABLE_STORED_BOOT);
    Publish(flags, VARIABLE_STORED_BOOT);
}

} // namespace

EFI_STATUS InstallFanHardware() {
    for (size_t fan = 0; fan < FAN_COUNT; ++fan) {
        for (const auto& [which, value] : POWER_ON_VALUES)
            RegisterOf(fan, which) = value;
    }
    ServeRegister(RegisterSpace::Memory, FAN_HEADER_PWM_SELECT, 0);
    ServeRegister(RegisterSpace::Memory, FAN_HEADER_PWM_DISABLE, UINT32_MAX);

    EFI_STATUS status = Publish(DETECTED_FANS, VARIABLE_VOLATILE_BOOT);
    if (!EFI_ERROR(status))
        status = InstallProtocolOnNewHandle(&gChipAccess);
    if (!EFI_ERROR(status))
        status = NotifyOnProtocolInstall(FAN_CALIBRATION_REQUEST_PROTOCOL, Calibrate, nullptr, &gCalibrationEvent);
    return status;
}

uint8_t FanDuty(size_t fanIndex, int32_t temperature) {
    const auto value = [fanIndex](FAN_CHIP_REGISTER which) -> int32_t { return RegisterOf(fanIndex, which); };
    const auto degreesAbove = [&](FAN_CHIP_REGISTER which) { return std::max(temperature - value(which), 0); };
    const int32_t stop = value(FAN_REGISTER_STOP_TEMPERATURE);
    if (stop != FAN_CHIP_NEVER_STOP && temperature < stop)
        return 0;
    if (temperature >= value(FAN_REGISTER_FULL_TEMPERATURE))
        return FAN_FULL_DUTY;

    int32_t rise = degreesAbove(FAN_REGISTER_START_TEMPERATURE) * (value(FAN_REGISTER_SLOPE) & FAN_CHIP_MAX_SLOPE);
    rise += degreesAbove(FAN_REGISTER_BREAK_TEMPERATURE) * (value(FAN_REGISTER_SLOPE_CHANGE) & FAN_CHIP_MAX_SLOPE);
    return static_cast<uint8_t>(std::min<int32_t>(value(FAN_REGISTER_START_DUTY) + rise / SLOPE_STEPS, FAN_FULL_DUTY));
}

} // namespace board
