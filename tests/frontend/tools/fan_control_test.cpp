#include "frontend/fan/fan_control.h"

#include <gmock/gmock.h>

#include "board/fans/fan_chip.h"
#include "board/forms/board_forms.h"
#include "platform/hardware.h"
#include "platform/protocols/setup_services.h"
#include "platform/text.h"
#include "tests/frontend/tools/fan_chip_spy.h"
#include "tests/host/variables.h"

using testing::ElementsAre;
using testing::IsSupersetOf;

namespace {

FAN_SETTINGS_VARIABLE gSettings = *ReadAt<FAN_SETTINGS_VARIABLE>(board::FansVariable::DEFAULTS);
FAN_CONFIG_VARIABLE gConfig = *ReadAt<FAN_CONFIG_VARIABLE>(board::FanCurvesVariable::DEFAULTS);

EFI_STATUS EFIAPI FindCachedVariable(const char16_t* name, const EFI_GUID*, void** buffer, size_t* size) {
    const MutableByteSpan value = TextView(name) == u"Aeolo" ? AsMutableBytes(gSettings) : AsMutableBytes(gConfig);
    *buffer = value.data();
    *size = value.size();
    return EFI_SUCCESS;
}

class FanControl : public testing::Test {
protected:
    FanControl() {
        InstallProtocolOnNewHandle(&m_services);
        board::InstallFanHardware();
        host::SpyOnFanChip();
        InitFanControl();
    }

    static void ApplyManual(FAN_ID fan, FAN_TYPE type, std::array<uint32_t, 3> degrees, std::array<uint32_t, 3> duties,
                            bool fanStop = false) {
        const FAN_CURVE points{{0, degrees[0], degrees[1], degrees[2], 75}, {0, duties[0], duties[1], duties[2], 255}};
        ApplyFanSettings(fan, FAN_MODE_MANUAL, points, type, fanStop);
    }

    SETUP_SERVICES_PROTOCOL m_services{.FindCachedVariable = FindCachedVariable};
};

TEST_F(FanControl, SelectionDetectionAndCalibrationChooseTheRecord) {
    const struct {
        uint8_t selection;
        uint32_t calibration, type, mode, minimumDuty;
    } cases[] = {
        {FAN_SELECTION_OFF, FAN_NOT_CALIBRATED, FAN_TYPE_PWM, FAN_MODE_FULL_SPEED, 153},
        {FAN_SELECTION_AUTO, FAN_CALIBRATED_PWM, FAN_TYPE_PWM, FAN_MODE_TURBO, 77},
        {FAN_SELECTION_DC, FAN_CALIBRATED_PWM, FAN_TYPE_DC, FAN_MODE_TURBO, 51},
        {FAN_SELECTION_DC, FAN_CALIBRATED_DC, FAN_TYPE_DC, FAN_MODE_TURBO, 77},
    };
    host::StoreVariable(u"FanCalibrateData", FAN_CALIBRATION_DATA::GUID, {0, 30, 0});
    for (const auto& each : cases) {
        const uint32_t flags[] = {0, each.calibration, 0};
        host::StoreVariable(u"FanCalibrateFlag", SETUP_VARIABLE_GUID, host::ToBytes(AsBytes(flags)));
        gSettings.Fans[1].Selection = each.selection;
        gSettings.Fans[1].Profile = FAN_MODE_TURBO;
        InitFanControl();

        const FAN_PROFILE_RECORD& record = LocateProtocol<FAN_PROFILE_PROTOCOL>()->Fans[1];
        EXPECT_EQ(std::tie(record.Type, record.Mode, record.MinimumDuty),
                  std::tie(each.type, each.mode, each.minimumDuty));
        EXPECT_EQ(record.Turbo.Temperature[0], 20U);
    }
}

TEST_F(FanControl, ClampingRaisesFirstAndThenLowersFromTheTop) {
    FAN_CURVE low{.Temperature = {0, 0, 0, 90, 75}};
    FAN_CURVE crowded{.Temperature = {0, 60, 62, 64, 75}};
    ClampManualCurve(low, 0);
    ClampManualCurve(crowded, 0);
    EXPECT_THAT(low.Temperature, ElementsAre(0, 0, 5, 75, 75));
    EXPECT_THAT(crowded.Temperature, ElementsAre(0, 54, 59, 64, 75));
}

TEST_F(FanControl, TheCpuFanIsProgrammedAsDcAndFullSpeedKeepsItsProfile) {
    ApplyFanSettings(FAN_ID_CPU, FAN_MODE_SILENT, {}, FAN_TYPE_FIXED, false);
    EXPECT_EQ(gSettings.Fans[0].Selection, FAN_SELECTION_DC);
    // From 102 at 40 degrees over 153 at 60 to 255 at 75: slopes of 20 and 54 eighths.
    EXPECT_THAT(host::FanChipWrites(),
                ElementsAre("2:11=00", "0:60=80", "0:61=28", "0:62=4B", "0:63=66", "0:64=14", "0:65=00", "2:10=3C",
                            "2:13=00", "2:11=A2", "2:15=00", "2:19=00", "0:15=80", "0:0A=80", "0:0A=00"));
    EXPECT_EQ(board::FanDuty(0, 70), 219);

    host::FanChipWrites().clear();
    ApplyFanSettings(FAN_ID_CPU, FAN_MODE_FULL_SPEED, {}, FAN_TYPE_FIXED, false);
    EXPECT_THAT(host::FanChipWrites(), ElementsAre("0:60=80", "0:63=FF", "2:11=00", "2:15=00", "2:19=00"));
    EXPECT_EQ(gSettings.Fans[0].Selection, FAN_SELECTION_OFF);
    EXPECT_EQ(gSettings.Fans[0].Profile, FAN_MODE_SILENT);
}

TEST_F(FanControl, AManualCurveIsStoredWithinItsLimitsAndMayStopTheFan) {
    ApplyManual(FAN_ID_CHASSIS1, FAN_TYPE_PWM, {35, 50, 80}, {100, 179, 230}, true);
    const FAN_SETTINGS& stored = gSettings.Fans[1];
    EXPECT_THAT(host::ToBytes(AsBytes(stored)),
                ElementsAre(2, 3, 0, 0, 1, 75, 90, 45, 50, 70, 70, 30, 35, 60, 60, 1, 0, 0));
    EXPECT_EQ(host::FanChipWrites().back(), "0:68=23");
    EXPECT_EQ(board::FanDuty(1, 34), 0);

    ApplyManual(FAN_ID_CHASSIS1, FAN_TYPE_DC, {35, 50, 70}, {100, 179, 230}, true);
    EXPECT_EQ(host::FanChipWrites().back(), "0:68=80");
}

TEST_F(FanControl, ManualSlopesSaturateAndAFlatteningCurveBecomesOneLine) {
    const struct {
        std::array<uint32_t, 3> degrees, duties;
        const char *slope, *change;
    } cases[] = {
        {{30, 50, 70}, {60, 100, 200}, "0:74=90", "2:31=98"},
        {{30, 50, 55}, {60, 80, 250}, "0:74=88", "2:31=F7"}, // 170 in five degrees must not wrap
        {{30, 35, 70}, {60, 230, 255}, "0:74=A7", "2:31=80"},
        {{30, 30, 30}, {60, 80, 255}, "0:74=FF", "2:31=80"},
    };
    LocateProtocol<FAN_CHIP_ACCESS_PROTOCOL>()->Write(0, 0x74, 0x80);
    for (const auto& each : cases) {
        host::FanChipWrites().clear();
        ApplyManual(FAN_ID_CHASSIS2, FAN_TYPE_DC, each.degrees, each.duties);
        EXPECT_THAT(host::FanChipWrites(), IsSupersetOf({each.slope, each.change}));
    }
}

TEST_F(FanControl, SwitchingTheTypeTouchesOnlyThatHeadersBits) {
    SelectFanType(FAN_ID_CHASSIS1, FAN_TYPE_PWM);
    SelectFanType(FAN_ID_CHASSIS2, FAN_TYPE_PWM);
    SelectFanType(FAN_ID_CHASSIS1, FAN_TYPE_DC);
    EXPECT_EQ(MmioRead32(0xFEC30000), 0x10U);
    EXPECT_EQ(MmioRead32(0xFEC30008), ~0x18U);
    EXPECT_EQ(CurrentFanRecord(FAN_ID_CHASSIS1).FanStopAvailable, 0);
    EXPECT_EQ(CurrentFanRecord(FAN_ID_CHASSIS2).FanStopAvailable, 1);
}

} // namespace
