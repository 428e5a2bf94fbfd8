#include "forms/health/driver_health.h"

#include "board/forms/board_forms.h"
#include "board/health/monitor_health.h"
#include "core/setup_data/records.h"
#include "platform/text.h"
#include "tests/host/variables.h"
#include "tests/support/setup_engine.h"

#include <gmock/gmock.h>

using namespace host;
using testing::ElementsAre;
using testing::EndsWith;

namespace {

std::vector<std::string> ControllerLines(size_t count) {
    std::vector<std::string> lines;
    for (size_t index = 0; index < count; ++index)
        lines.push_back(ToUtf8(TextView(GetDriverHealthControllerText(index))));
    return lines;
}

} // namespace

TEST(DriverHealth, AControllerThatNeedsRepairIsRepairedOnceAndThenHealthy) {
    StartBoardAndDriver();
    ASSERT_EQ(board::InstallMonitorHealth(), EFI_SUCCESS);
    EnterEngineSetup();
    EXPECT_THAT(ToUtf8(TextView(GetDriverHealthDriverText(0))), EndsWith("     Failed"));
    EXPECT_EQ(GetDriverHealthDriverText(1), nullptr);

    ASSERT_EQ(UpdateDriverHealthControllerCount(0), EFI_SUCCESS);
    EXPECT_EQ(StoredVariable(u"DrvHealthCtrlCnt"), Bytes({3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_THAT(ControllerLines(4),
                ElementsAre("Hardware Monitor     Healthy", "Temperature Sensors     Repair Required",
                            "Chassis Intrusion Switch     Configuration Required", ""));

    VariableWrites().clear();
    SETUP_CONTROL_RECORD line{};
    ProcessDriverHealthController(line, 1);
    EXPECT_EQ(std::count(VariableWrites().begin(), VariableWrites().end(), ToUtf8(board::CalibrationVariable::NAME)),
              1);
    EXPECT_THAT(ControllerLines(3)[1], EndsWith("     Healthy"));
}
