// What the board supplies for fan control: the controller chip, the calibration, and the variables that go with them.
#pragma once

#include "platform/protocols/fan_profile.h"
#include "platform/protocols/setup_variable.h"

struct FAN_CHIP_ACCESS_PROTOCOL {
    static constexpr EFI_GUID GUID = "6903637D-EDB3-4B98-A0C3-D4AC7E878BC3"_guid;

    void* Unused[4];
    EFI_STATUS(EFIAPI* Read)(uint8_t bank, uint8_t offset, uint8_t* value);
    EFI_STATUS(EFIAPI* Write)(uint8_t bank, uint8_t offset, uint8_t value);
};

// A register of the chip. Those of the second and third fan follow at a distance of `Stride`.
struct FAN_CHIP_REGISTER {
    uint8_t Bank;
    uint8_t Offset;
    uint8_t Stride;

    constexpr uint8_t OffsetFor(size_t fanIndex) const { return static_cast<uint8_t>(Offset + Stride * fanIndex); }
};

inline constexpr FAN_CHIP_REGISTER FAN_REGISTER_LATCH{0, 0x0A, 0};
inline constexpr FAN_CHIP_REGISTER FAN_REGISTER_CONTROL{0, 0x15, 1};
inline constexpr FAN_CHIP_REGISTER FAN_REGISTER_STOP_TEMPERATURE{0, 0x60, 8};
inline constexpr FAN_CHIP_REGISTER FAN_REGISTER_START_TEMPERATURE{0, 0x61, 8};
inline constexpr FAN_CHIP_REGISTER FAN_REGISTER_FULL_TEMPERATURE{0, 0x62, 8};
inline constexpr FAN_CHIP_REGISTER FAN_REGISTER_START_DUTY{0, 0x63, 8};
inline constexpr FAN_CHIP_REGISTER FAN_REGISTER_SLOPE{0, 0x64, 8}; // eighths of a duty step per degree
inline constexpr FAN_CHIP_REGISTER FAN_REGISTER_HYSTERESIS{0, 0x65, 8};
inline constexpr FAN_CHIP_REGISTER FAN_REGISTER_BREAK_TEMPERATURE{2, 0x10, 16};
inline constexpr FAN_CHIP_REGISTER FAN_REGISTER_SLOPE_CHANGE{2, 0x11, 16};
inline constexpr FAN_CHIP_REGISTER FAN_REGISTER_BREAK_OPTIONS{2, 0x13, 16};
inline constexpr FAN_CHIP_REGISTER FAN_REGISTER_SECOND_SLOPE_CHANGE{2, 0x15, 16};
inline constexpr FAN_CHIP_REGISTER FAN_REGISTER_THIRD_SLOPE_CHANGE{2, 0x19, 16};

inline constexpr uint8_t FAN_CHIP_ENABLE = 0x80; // in the latch, control and slope-change registers
inline constexpr uint8_t FAN_CHIP_NEVER_STOP = 0x80;
inline constexpr uint8_t FAN_CHIP_MAX_SLOPE = 0x7F;

// Two board registers with a bit for each chassis header.
inline constexpr uint64_t FAN_HEADER_PWM_SELECT = 0xFEC30000;
inline constexpr uint64_t FAN_HEADER_PWM_DISABLE = 0xFEC30008;

// Installed without an interface. The board has written the two calibration variables when that call returns.
inline constexpr EFI_GUID FAN_CALIBRATION_REQUEST_PROTOCOL = "11E1E16E-6536-45B2-B4BD-1BD92C0516DC"_guid;

// The lowest duty at which each fan turns, in per cent.
struct FAN_CALIBRATION_DATA {
    static constexpr char16_t NAME[] = u"FanCalibrateData";
    static constexpr EFI_GUID GUID = "948343AC-A700-4FAB-91C1-AC27C16A0CC3"_guid;

    uint8_t MinimumPercent[FAN_COUNT];
};

enum FAN_CALIBRATION_KIND : uint32_t { FAN_NOT_CALIBRATED = 0, FAN_CALIBRATED_PWM = 1, FAN_CALIBRATED_DC = 2 };

struct FAN_CALIBRATION_FLAGS {
    static constexpr char16_t NAME[] = u"FanCalibrateFlag";
    static constexpr EFI_GUID GUID = SETUP_VARIABLE_GUID;

    uint32_t Kind[FAN_COUNT];
};

// The FAN_TYPE that the board detected on each header.
struct FAN_DETECTION {
    static constexpr char16_t NAME[] = u"SetupHWMFeatures";
    static constexpr EFI_GUID GUID = SETUP_VARIABLE_GUID;

    uint8_t Cpu;
    uint8_t Unused1;
    uint8_t Chassis[2];
    uint8_t Unused4[3];

    constexpr bool IsPwm(size_t fanIndex) const {
        return (fanIndex == 0 ? Cpu : Chassis[fanIndex - 1]) == FAN_TYPE_PWM;
    }
};
static_assert(sizeof(FAN_DETECTION) == 7);

enum FAN_SELECTION : uint8_t {
    FAN_SELECTION_OFF = 0, // no control: full speed
    FAN_SELECTION_AUTO = 1,
    FAN_SELECTION_PWM = 2,
    FAN_SELECTION_DC = 3,
};

// The arrays are indexed by FAN_TYPE_DC and FAN_TYPE_PWM. Duties are in per cent.
struct FAN_SETTINGS {
    uint8_t Selection;
    uint8_t Profile; // a FAN_MODE other than full speed
    uint8_t Unused2[2];
    uint8_t SpeedLimit; // 0 for no warning, else one at (n + 1) x 100 RPM or less
    uint8_t UpperTemperature;
    uint8_t UpperDuty;
    uint8_t MiddleTemperature[2];
    uint8_t MiddleDuty[2];
    uint8_t LowerTemperature[2];
    uint8_t LowerDuty[2];
    uint8_t FanStop;
    uint8_t Unused16[2];
};

struct FAN_SETTINGS_VARIABLE {
    static constexpr char16_t NAME[] = u"Aeolo";
    static constexpr EFI_GUID GUID = SETUP_VARIABLE_GUID;

    FAN_SETTINGS Fans[FAN_COUNT];
};
static_assert(sizeof(FAN_SETTINGS_VARIABLE) == 54);

// The last point always has full duty.
struct FAN_BASE_CURVE {
    uint8_t Temperature[FAN_CURVE_POINTS];
    uint8_t Duty[FAN_CURVE_POINTS - 1];
};

// The Standard curves, and by how many degrees Turbo and Silent move their points; each for DC and for PWM.
struct FAN_CONFIG_VARIABLE {
    static constexpr char16_t NAME[] = u"AeoloConfig";
    static constexpr EFI_GUID GUID = SETUP_VARIABLE_GUID;

    FAN_BASE_CURVE Curves[FAN_COUNT][2];
    uint8_t TurboDecrement[2][FAN_CURVE_POINTS];
    uint8_t SilentIncrement[2][FAN_CURVE_POINTS];
};
static_assert(sizeof(FAN_CONFIG_VARIABLE) == 74);
