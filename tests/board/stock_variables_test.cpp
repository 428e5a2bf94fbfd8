#include "board/variables/stock_variables.h"

#include "tests/support/post_fixture.h"

namespace host {
namespace {

TEST(StockVariables, TheOperatingSystemGetsTheFirmwaresOwnServicesBack) {
    UpdateTableCrc(gRT->Hdr);
    const Bytes before = ToBytes(AsBytes(*gRT));
    ASSERT_EQ(board::TakeOverStockVariables(), EFI_SUCCESS);
    EXPECT_NE(ToBytes(AsBytes(*gRT)), before);
    SignalEventGroup(EFI_EVENT_GROUP_EXIT_BOOT_SERVICES);
    EXPECT_EQ(ToBytes(AsBytes(*gRT)), before);
}

} // namespace
} // namespace host
