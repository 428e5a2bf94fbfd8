#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/uefi/types.h"

enum FAN_ID : uint32_t {
    FAN_ID_CPU = 14,
    FAN_ID_CHASSIS1 = 15,
    FAN_ID_CHASSIS2 = 16,
};

inline constexpr size_t FAN_COUNT = 3;

// The fan's place in every per-fan array and register block.
constexpr size_t FanIndex(uint32_t fanId) {
    return fanId - FAN_ID_CPU;
}

// How the header drives its fan.
enum FAN_TYPE : uint32_t {
    FAN_TYPE_DC = 0,
    FAN_TYPE_PWM = 1,
    FAN_TYPE_FIXED = 2, // no choice is offered
};

enum FAN_MODE : uint32_t {
    FAN_MODE_STANDARD = 0,
    FAN_MODE_SILENT = 1,
    FAN_MODE_TURBO = 2,
    FAN_MODE_MANUAL = 3,
    FAN_MODE_FULL_SPEED = 4,
};

inline constexpr size_t FAN_CURVE_POINTS = 5;
inline constexpr uint32_t FAN_FULL_DUTY = 255;

// Degrees Celsius and duties of 0 to 255. In the copies that the widgets draw, the same fields hold x and y in pixels.
struct FAN_CURVE {
    std::array<uint32_t, FAN_CURVE_POINTS> Temperature;
    std::array<uint32_t, FAN_CURVE_POINTS> Duty;

    bool operator==(const FAN_CURVE&) const = default;
};

// The settings of one fan. Other drivers read these bytes, so the layout is fixed.
struct FAN_PROFILE_RECORD {
    uint32_t FanId;
    uint32_t Mode;
    uint32_t Type;
    uint8_t FanStopAvailable;
    uint8_t FanStopEnabled; // the fan stands still below the manual curve's second temperature
    uint8_t Reserved[2];
    FAN_CURVE Standard;
    FAN_CURVE Turbo;
    FAN_CURVE Silent;
    FAN_CURVE FullSpeed;
    FAN_CURVE Manual;
    uint32_t ManualFirstTemperature;
    uint32_t MinimumDuty;
};
static_assert(sizeof(FAN_PROFILE_RECORD) == 224 && offsetof(FAN_PROFILE_RECORD, Manual) == 176);

// The current record of each fan, for other drivers to read.
struct FAN_PROFILE_PROTOCOL {
    static constexpr EFI_GUID GUID = "668A01C6-3A88-4C0A-9152-A1B83FB84196"_guid;

    std::array<FAN_PROFILE_RECORD, FAN_COUNT> Fans;
};

// The curve that a mode follows; null for an unknown mode.
constexpr const FAN_CURVE* FanCurveOfMode(const FAN_PROFILE_RECORD& profile, uint32_t mode) {
    switch (mode) {
    case FAN_MODE_STANDARD:
        return &profile.Standard;
    case FAN_MODE_SILENT:
        return &profile.Silent;
    case FAN_MODE_TURBO:
        return &profile.Turbo;
    case FAN_MODE_MANUAL:
        return &profile.Manual;
    case FAN_MODE_FULL_SPEED:
        return &profile.FullSpeed;
    default:
        return nullptr;
    }
}
