#include "frontend/fan/fan_control.h"

#include "frontend/board_info/working_values.h"
#include "frontend/fan/fan_chip.h"
#include "frontend/fan/fan_units.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/fan_hardware.h"
#include "platform/variables.h"

namespace {

constexpr uint32_t MAX_MANUAL_TEMPERATURE = 75;
constexpr uint32_t MANUAL_TEMPERATURE_STEP = 5;
constexpr uint32_t UNCALIBRATED_MINIMUM_DUTY[] = {51, 153}; // DC, PWM
constexpr uint32_t HEADER_BITS[FAN_COUNT] = {0, 0x08, 0x10};
constexpr FAN_CURVE FULL_SPEED_CURVE = {{0, 100, 100, 100, 100}, {255, 255, 255, 255, 255}};

// A DC and a PWM record.
using FanPresets = std::array<FAN_PROFILE_RECORD, 2>;

constexpr FAN_PROFILE_RECORD BlankRecord(FAN_ID fan, FAN_TYPE type) {
    return {.FanId = fan,
            .Type = type,
            .FanStopAvailable = fan != FAN_ID_CPU && type == FAN_TYPE_PWM,
            .FullSpeed = FULL_SPEED_CURVE,
            .MinimumDuty = UNCALIBRATED_MINIMUM_DUTY[type]};
}

constexpr FanPresets BlankPresets(FAN_ID fan) {
    return {BlankRecord(fan, FAN_TYPE_DC), BlankRecord(fan, FAN_TYPE_PWM)};
}

std::array<FanPresets, FAN_COUNT> gFanPresetRecords = {BlankPresets(FAN_ID_CPU), BlankPresets(FAN_ID_CHASSIS1),
                                                       BlankPresets(FAN_ID_CHASSIS2)};
FAN_PROFILE_PROTOCOL gCurrentFanRecords{};

template <typename Variable>
std::optional<Variable> ReadStored() {
    return ReadVariableAs<Variable>(Variable::NAME, Variable::GUID);
}

FAN_TYPE TypeInUse(size_t fan, const FAN_SETTINGS& settings) {
    if (settings.Selection > FAN_SELECTION_AUTO)
        return settings.Selection == FAN_SELECTION_PWM ? FAN_TYPE_PWM : FAN_TYPE_DC;
    const auto detection = ReadStored<FAN_DETECTION>();
    return detection && detection->IsPwm(fan) ? FAN_TYPE_PWM : FAN_TYPE_DC;
}

// A calibration only holds for the type that it was made with.
uint32_t MinimumDutyOf(size_t fan, FAN_TYPE type) {
    const auto data = ReadStored<FAN_CALIBRATION_DATA>();
    const auto flags = ReadStored<FAN_CALIBRATION_FLAGS>();
    const FAN_CALIBRATION_KIND wanted = type == FAN_TYPE_PWM ? FAN_CALIBRATED_PWM : FAN_CALIBRATED_DC;
    if (data && flags && flags->Kind[fan] == wanted)
        return PercentToDuty(data->MinimumPercent[fan]);
    return UNCALIBRATED_MINIMUM_DUTY[type];
}

void BuildPresetCurves(FAN_PROFILE_RECORD& record, FAN_TYPE type, const FAN_CONFIG_VARIABLE& config) {
    const FAN_BASE_CURVE& base = config.Curves[FanIndex(record.FanId)][type];
    std::copy(std::begin(base.Temperature), std::end(base.Temperature), record.Standard.Temperature.begin());
    std::copy(std::begin(base.Duty), std::end(base.Duty), record.Standard.Duty.begin());
    record.Standard.Duty.back() = FAN_FULL_DUTY;

    record.Turbo = record.Silent = record.Standard;
    for (size_t point = 0; point < FAN_CURVE_POINTS; ++point) {
        record.Turbo.Temperature[point] -= config.TurboDecrement[type][point];
        record.Silent.Temperature[point] += config.SilentIncrement[type][point];
    }
}

void BuildManualCurve(FAN_PROFILE_RECORD& record, FAN_TYPE type, const FAN_SETTINGS& settings) {
    record.Manual = {
        .Temperature = {record.ManualFirstTemperature, settings.LowerTemperature[type],
                        settings.MiddleTemperature[type], settings.UpperTemperature, MAX_MANUAL_TEMPERATURE},
        .Duty = {record.MinimumDuty, PercentToDuty(settings.LowerDuty[type]), PercentToDuty(settings.MiddleDuty[type]),
                 PercentToDuty(settings.UpperDuty), FAN_FULL_DUTY},
    };
    ClampManualCurve(record.Manual, record.ManualFirstTemperature);
}

void BuildFanRecords(size_t fan, const FAN_SETTINGS& settings, const FAN_CONFIG_VARIABLE& config) {
    FanPresets& presets = gFanPresetRecords[fan];
    const FAN_TYPE typeInUse = TypeInUse(fan, settings);
    presets[typeInUse].MinimumDuty = MinimumDutyOf(fan, typeInUse);

    for (const FAN_TYPE type : {FAN_TYPE_DC, FAN_TYPE_PWM}) {
        FAN_PROFILE_RECORD& record = presets[type];
        record.Mode = settings.Selection == FAN_SELECTION_OFF ? FAN_MODE_FULL_SPEED : uint32_t{settings.Profile};
        record.Type = record.FanId == FAN_ID_CPU ? FAN_TYPE_FIXED : type;
        record.FanStopEnabled = record.FanStopAvailable != 0 ? settings.FanStop : 0;
        BuildPresetCurves(record, type, config);
        BuildManualCurve(record, type, settings);
    }
    gCurrentFanRecords.Fans[fan] = presets[typeInUse];
}

void StoreManualCurve(FAN_SETTINGS& settings, FAN_TYPE type, const FAN_CURVE& points, uint32_t minimumDuty) {
    const auto percent = [](uint32_t duty) { return static_cast<uint8_t>(DutyToPercent(duty)); };
    settings.LowerTemperature[type] = static_cast<uint8_t>(points.Temperature[FAN_POINT_LOWER]);
    settings.MiddleTemperature[type] = static_cast<uint8_t>(points.Temperature[FAN_POINT_MIDDLE]);
    settings.UpperTemperature =
        static_cast<uint8_t>(std::min(points.Temperature[FAN_POINT_UPPER], MAX_MANUAL_TEMPERATURE));

    settings.LowerDuty[type] = percent(std::max(points.Duty[FAN_POINT_LOWER], minimumDuty));
    settings.MiddleDuty[type] = percent(points.Duty[FAN_POINT_MIDDLE]);
    const uint32_t upperDuty = points.Duty[FAN_POINT_UPPER];
    settings.UpperDuty = percent(upperDuty < minimumDuty ? FAN_FULL_DUTY : std::min(upperDuty, FAN_FULL_DUTY));
}

void UpdateRegisterBits(uint64_t address, uint32_t bits, bool set) {
    const uint32_t value = MmioRead32(address);
    MmioWrite32(address, set ? value | bits : value & ~bits);
}

} // namespace

EFI_STATUS InitFanControl() {
    const auto* settings = FindWorkingRecord<FAN_SETTINGS_VARIABLE>();
    const auto* config = FindWorkingRecord<FAN_CONFIG_VARIABLE>();
    if (settings == nullptr || config == nullptr)
        return EFI_NOT_FOUND;
    for (size_t fan = 0; fan < FAN_COUNT; ++fan)
        BuildFanRecords(fan, settings->Fans[fan], *config);
    return InstallProtocolOnNewHandle(&gCurrentFanRecords);
}

const FAN_PROFILE_RECORD& CurrentFanRecord(uint32_t fanId) {
    return gCurrentFanRecords.Fans[FanIndex(fanId)];
}

void ClampManualCurve(FAN_CURVE& curve, uint32_t firstTemperature) {
    auto& degrees = curve.Temperature;
    degrees.front() = firstTemperature;
    for (uint32_t point = 1; point < FAN_CURVE_POINTS; ++point)
        degrees[point] = std::max(degrees[point], firstTemperature + MANUAL_TEMPERATURE_STEP * (point - 1));

    degrees.back() = std::min(degrees.back(), MAX_MANUAL_TEMPERATURE);
    degrees[FAN_POINT_UPPER] = std::min(degrees[FAN_POINT_UPPER], degrees.back());
    for (const size_t point : {FAN_POINT_MIDDLE, FAN_POINT_LOWER})
        degrees[point] = std::min(degrees[point], degrees[point + 1] - MANUAL_TEMPERATURE_STEP);
}

void SelectFanType(uint32_t fanId, uint32_t type) {
    const size_t fan = FanIndex(fanId);
    const bool isPwm = type == FAN_TYPE_PWM;
    if (fanId != FAN_ID_CPU && (isPwm || type == FAN_TYPE_DC)) {
        UpdateRegisterBits(FAN_HEADER_PWM_SELECT, HEADER_BITS[fan], isPwm);
        if (isPwm)
            UpdateRegisterBits(FAN_HEADER_PWM_DISABLE, HEADER_BITS[fan], false);
    }
    gCurrentFanRecords.Fans[fan] = gFanPresetRecords[fan][isPwm ? FAN_TYPE_PWM : FAN_TYPE_DC];
}

void ApplyFanSettings(uint32_t fanId, uint32_t mode, const FAN_CURVE& points, uint32_t type, bool fanStop) {
    auto* variable = FindWorkingRecord<FAN_SETTINGS_VARIABLE>();
    if (variable == nullptr)
        return;

    // The CPU header offers no choice, and is programmed like a DC one.
    const size_t fan = FanIndex(fanId);
    const bool isFixed = fanId == FAN_ID_CPU && type == FAN_TYPE_FIXED;
    const bool isPwm = type != FAN_TYPE_DC && !isFixed;
    const FAN_TYPE drive = isPwm ? FAN_TYPE_PWM : FAN_TYPE_DC;
    FAN_PROFILE_RECORD& preset = gFanPresetRecords[fan][drive];
    if (isFixed)
        preset.Type = FAN_TYPE_DC;

    FAN_SETTINGS& settings = variable->Fans[fan];
    FAN_PROFILE_RECORD& current = gCurrentFanRecords.Fans[fan];
    current.Mode = mode;
    if (mode == FAN_MODE_FULL_SPEED) {
        settings.Selection = FAN_SELECTION_OFF;
    } else {
        settings.Selection = isPwm ? FAN_SELECTION_PWM : FAN_SELECTION_DC;
        settings.Profile = static_cast<uint8_t>(mode);
    }
    if (mode == FAN_MODE_MANUAL) {
        if (isPwm && fanId != FAN_ID_CPU)
            settings.FanStop = current.FanStopEnabled = fanStop;
        preset.Manual = current.Manual = points;
        StoreManualCurve(settings, drive, points, current.MinimumDuty);
    }
    ProgramFanMode(fan, preset, mode, isPwm && fanStop);
}
