/*
 * Drives the setup engine on the test board with the monitor health installed and checks what its
 * driver health texts show and what choosing a controller does. Both tests keep one order: start
 * the board and driver, install the health source, enter setup, then count the controllers of
 * driver 0 before asking for one by index. The first test follows a repair, the second a link to a
 * configuration form.
 */
#include "forms/health/driver_health.h"

#include "board/forms/board_forms.h"
#include "board/health/monitor_health.h"
#include "core/setup_data/records.h"
#include "core/setup_data/setup_data.h"
#include "platform/text.h"
#include "tests/host/variables.h"
#include "tests/support/setup_engine.h"

#include <gmock/gmock.h>

using namespace host;
using testing::ElementsAre;
using testing::EndsWith;

namespace {

// Asking for one more controller than there are gives an empty last line, which is how the first
// test sees where the list ends.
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
    // The count is stored as a 64-bit number with the low byte first: three controllers give 3 and
    // seven zero bytes.
    EXPECT_EQ(StoredVariable(u"DrvHealthCtrlCnt"), Bytes({3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_THAT(ControllerLines(4),
                ElementsAre("Hardware Monitor     Healthy", "Temperature Sensors     Repair Required",
                            "Chassis Intrusion Switch     Configuration Required", ""));

    // Forgets the writes made so far, so that the calibration counted below can only come from
    // this repair.
    VariableWrites().clear();
    SETUP_CONTROL_RECORD line{};
    ProcessDriverHealthController(line, 1);
    EXPECT_EQ(std::count(VariableWrites().begin(), VariableWrites().end(), ToUtf8(board::CalibrationVariable::NAME)),
              1);
    EXPECT_THAT(ControllerLines(3)[1], EndsWith("     Healthy"));
}

TEST(DriverHealth, AControllerThatNeedsConfigurationLinksItsFormAndShowsItsMessages) {
    StartBoardAndDriver();
    ASSERT_EQ(board::InstallMonitorHealth(), EFI_SUCCESS);
    std::vector<std::string>& shown = CaptureMessageBoxes().shown;
    EnterEngineSetup();
    ASSERT_EQ(UpdateDriverHealthControllerCount(0), EFI_SUCCESS);
    SETUP_CONTROL_RECORD line{.PageId = 7, .TargetPageId = NO_PAGE};
    // Entering setup and counting may have shown boxes of their own; the one expected below
    // belongs to the processing.
    shown.clear();
    ProcessDriverHealthController(line, 2);
    ASSERT_NE(line.TargetPageId, NO_PAGE);
    const SETUP_PAGE_RECORD* form = nullptr;
    for (const SETUP_PAGE_RECORD* page : gPageTable)
        if (page->PageId == line.TargetPageId)
            form = page;
    ASSERT_NE(form, nullptr);
    // The line sits on page 7, and the linked form takes that page as its parent.
    EXPECT_EQ(form->ParentPageId, 7);
    EXPECT_EQ(form->Flags & PAGE_FLAG_NOT_IN_MENU, 0U);
    EXPECT_EQ(shown.size(), 1U);

    // Index 3 is one past the last of the three controllers, so the line keeps NO_PAGE.
    SETUP_CONTROL_RECORD beyond{.TargetPageId = NO_PAGE};
    ProcessDriverHealthController(beyond, 3);
    EXPECT_EQ(beyond.TargetPageId, NO_PAGE);
}
